/*
 * Turns the text of a Scala scale into microtuning steps for the state given at construction.
 * parse() splits the bytes into lines, takes the step count from the second line it keeps and
 * passes later lines to readPitch(), collecting the steps locally. The state is set once, after
 * the last line, so a rejected input leaves it as it was. serialize() returns no bytes.
 */
#include "core/ScalaDataHolder.h"

#include "core/MicrotuningState.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "platform/kit/NumberText.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace orvik {

namespace {

// strtoll stops at the first character that does not fit a number and gives 0 when there is none:
// "5/4 third" yields 5 and 4, "3/" a denominator of 0. The checks then clamp its result to the
// int32_t range.
int32_t readInt32(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// One pitch line: a ratio when it holds "/", cents when it holds ".", otherwise
// the whole number n taken as n/1.
MicrotuningStep readPitch(const std::string& line) {
    MicrotuningStep step;
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos) {
        step.type = 1;
        step.numerator = readInt32(line.substr(0, slash).c_str());
        step.denominator = readInt32(line.c_str() + slash + 1);
    } else if (line.find('.') != std::string::npos) {
        step.type = 0;
        step.cents = kit::parseLeadingDouble(line).value_or(0.0);
    } else {
        step.type = 1;
        step.numerator = readInt32(line.c_str());
        step.denominator = 1;
    }
    return step;
}

} // namespace

ScalaDataHolder::ScalaDataHolder(MicrotuningState* tuning)
    : state(tuning), scalaType{"Scala File", "scl", "", "scl"},
      folder(defaultWorkspaceFolder().empty() ? std::string() : defaultWorkspaceFolder() + "scl/") {}

ScalaDataHolder::~ScalaDataHolder() = default;

bool ScalaDataHolder::parse(const uint8_t* bytes, std::size_t length, int /*index*/,
                            int /*count*/, const std::string& /*path*/) {
    if (bytes == nullptr && length > 0)
        return false;
    const char* chars = reinterpret_cast<const char*>(bytes);
    std::string text(chars, chars == nullptr ? 0 : strnlen(chars, length));
    // A CRLF turns into two line ends; the empty line between them is skipped below.
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    if (state == nullptr)
        return false;

    std::vector<MicrotuningStep> steps;
    uint64_t stepCount = 0;
    uint64_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '!')
            continue;
        if (lineNumber == 1) {
            // A negative count wraps to a huge unsigned value, so "-1" fails the limit too.
            stepCount = std::strtoull(line.c_str(), nullptr, 10);
            if (stepCount > kMaxStepCount)
                return false;
        } else if (lineNumber >= 2) {
            if (lineNumber - 1 > stepCount)
                break;
            const MicrotuningStep step = readPitch(line);
            // A pitch that is no finite number would reach the tuning unit as NaN.
            if (!MicrotuningState::isValidStep(step))
                return false;
            steps.push_back(step);
        }
        ++lineNumber;
    }
    state->setSteps(steps);
    return true;
}

std::vector<uint8_t> ScalaDataHolder::serialize(const std::string& /*path*/) { return {}; }

} // namespace orvik
