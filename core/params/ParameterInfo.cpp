#include "core/params/ParameterInfo.h"

#include "core/params/ParameterSmoothing.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvik {

namespace {

// Constructed records start with the coefficient of a half-second smoothing time.
constexpr float kDefaultSmoothingSamples = 22050.0f;

// Count of items in front of which a list reader stands: the number of item divisions
// (steps when set, else the item count).
int divisions(int steps, int itemCount) { return steps != 0 ? steps : itemCount; }

// A lone "-" between spaces is a menu separator, unless the next item is a dash too or
// it is the last item of the list: short lists pad themselves with "- - " items.
bool isSeparatorDash(const char* text, const char* p) {
  return p[0] == '-' && p != text && p[-1] == ' ' && p[1] == ' ' && p[2] != '\0' && p[2] != '-';
}

}  // namespace

ParameterInfo::ParameterInfo()
    : smoothingCoefficient(parameterSmoothing::coefficientForTime(kDefaultSmoothingSamples)) {}

ParameterInfo::ParameterInfo(const ParameterInfo& other) { copyFrom(other); }

ParameterInfo& ParameterInfo::operator=(const ParameterInfo& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

ParameterInfo::~ParameterInfo() = default;

void ParameterInfo::copyFrom(const ParameterInfo& other) {
  storeRelaxed(value, other.currentValue());
  std::memcpy(key, other.key, sizeof key);
  displayName = other.displayName;
  valueNames = loadRelaxed(other.valueNames);  // a filter mode's list follows its type
  steps = other.steps;
  std::memcpy(textBuffer, other.textBuffer, sizeof textBuffer);
  itemCount = other.itemCount;
  storeRelaxed(item, other.currentItem());
  smoothingTime = other.smoothingTime;
  changed = other.changed;
  smoothingCoefficient = other.smoothingCoefficient;
  smoothedValue = other.smoothedValue;
  stillMoving = other.stillMoving;
  lastTarget = other.lastTarget;
  lastBlockSize = other.lastBlockSize;
}

static void copyKey(char (&dst)[ParameterInfo::kKeySize], const char* src) {
  std::snprintf(dst, sizeof dst, "%s", src ? src : "");
}

void ParameterInfo::configure(int defaultItem, const char* keyText, const char* names, int stepCount,
                              const char* display) {
  copyKey(key, keyText);
  valueNames = names;
  steps = stepCount;
  displayName = display ? display : "";
  itemCount = countItems(names);
  setNormalized(encodeItem(defaultItem, steps, itemCount));
}

void ParameterInfo::configureContinuous(float defaultValue, const char* keyText, const char* display) {
  copyKey(key, keyText);
  displayName = display ? display : "";
  valueNames = nullptr;
  steps = 0;
  itemCount = 0;
  storeRelaxed(item, 0);
  setNormalized(defaultValue);
}

float ParameterInfo::encodeItem(int k, int stepCount, int count) {
  if (stepCount != 0) return static_cast<float>(k) * kItemStep;
  if (count <= 1) return 0.0f;
  return static_cast<float>(k) / static_cast<float>(count - 1);
}

int ParameterInfo::decodeItem(float v, int stepCount, int count) {
  if (std::isnan(v)) return 0;
  const float x = v * (static_cast<float>(divisions(stepCount, count)) - 0.01f);
  // Keep the conversion defined for any input; the result is outside the list anyway.
  if (x >= 2147483520.0f) return 2147483647;
  if (x <= -2147483520.0f) return -2147483647;
  return static_cast<int>(x);
}

int ParameterInfo::itemForValue(float v) const {
  if (!isList()) return 0;
  const int k = decodeItem(v, steps, itemCount);
  if (k >= itemCount) return itemCount > 0 ? itemCount - 1 : 0;
  return k < 0 ? 0 : k;
}

float ParameterInfo::valueForItem(int k) const {
  return isList() ? encodeItem(k, steps, itemCount) : static_cast<float>(k);
}

float ParameterInfo::setNormalized(float v) {
  float stored;
  if (std::isnan(v) || v < 0.0f) {
    // Below the range (or no number at all): the first item, or 0.
    storeRelaxed(item, 0);
    stored = 0.0f;
  } else if (isList()) {
    int k = decodeItem(v, steps, itemCount);
    if (k >= itemCount) {
      k = itemCount > 0 ? itemCount - 1 : 0;
      stored = steps != 0 ? static_cast<float>(k) * kItemStep : 1.0f;
    } else {
      stored = v > 1.0f ? 1.0f : v;
    }
    storeRelaxed(item, k);
  } else {
    stored = v > 1.0f ? 1.0f : v;
  }
  storeRelaxed(value, stored);
  return stored;
}

int ParameterInfo::countItems(const char* names) {
  if (names == nullptr) return 0;
  // Every item ends with a space; so does a separator dash, which is no item.
  int count = 0;
  for (const char* p = names; *p != '\0'; ++p) {
    if (*p == ' ') ++count;
    if (isSeparatorDash(names, p)) --count;
  }
  return count;
}

std::string ParameterInfo::itemNames() const {
  const char* names = loadRelaxed(valueNames);
  if (names == nullptr) return {};
  std::string text(names);
  size_t pos = 0;
  for (;;) {
    const size_t found = text.find(" - ", pos);
    if (found == std::string::npos || found + 3 >= text.size()) break;
    if (text.compare(found + 1, 3, "- -") != 0) text.erase(found + 1, 2);
    pos = found + 1;
  }
  return text;
}

const char* ParameterInfo::formatValue(float v, bool decimal, const ItemRemap* remap) {
  textBuffer[0] = '\0';
  if (!isList()) {
    const float scaled = v * 1000.0f;
    double rounded = std::floor(static_cast<double>(scaled) + 0.5);
    if (!(rounded >= 0.0)) rounded = 0.0;  // NaN too
    if (rounded > 1000.0) rounded = 1000.0;
    const int n = static_cast<int>(rounded);
    if (decimal) {
      if (n == 1000)
        std::snprintf(textBuffer, sizeof textBuffer, " 1.000");
      else
        std::snprintf(textBuffer, sizeof textBuffer, " 0.%03d", n);
    } else {
      std::snprintf(textBuffer, sizeof textBuffer, "%d", n);
    }
    return textBuffer;
  }

  int k = decodeItem(v, steps, itemCount);
  if (remap != nullptr) {
    const auto found = remap->find(k);
    if (found != remap->end()) k = found->second;
  }
  if (k < 0) return textBuffer;

  // Walk the items: tabs belong to no item, a separator dash is skipped with the space
  // after it, every other space ends an item.
  const char* names = loadRelaxed(valueNames);
  const char* p = names;
  int index = 0;
  bool atItemStart = true;
  int out = 0;
  for (; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '\t') continue;
    if (atItemStart && isSeparatorDash(names, p)) {
      ++p;  // the separator and the space after it
      continue;
    }
    if (c == ' ') {
      if (index == k) {
        textBuffer[out] = '\0';
        return textBuffer;
      }
      ++index;
      atItemStart = true;
      continue;
    }
    atItemStart = false;
    if (index == k && out < kTextSize - 1) textBuffer[out++] = c;
  }
  textBuffer[0] = '\0';  // the item is past the end of the list
  return textBuffer;
}

const char* ParameterInfo::getDisplayText(bool decimal, const ItemRemap* remap) {
  return formatValue(currentValue(), decimal, remap);
}

float* ParameterInfo::smoothingData() {
  if (!smoothingBuffer) smoothingBuffer = std::make_unique<float[]>(kSmoothingBufferSize);
  return smoothingBuffer.get();
}

}  // namespace orvik
