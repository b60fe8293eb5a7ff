#pragma once

#include "core/events/EventTemplates.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

class Preset;
struct PresetMetadata;
struct TableItem;
struct MetadataFolderItem;
struct MetadataValueItem;

// A folder, tag or author was selected in the browser's left column. source: 0 folder
// tree, 1 authors, 2 tags, 3 favourite folders. The two parts of a tag or author
// selection are borrowed for the post (null for a folder).
class LeftRowSelectedEvent : public NoParamEvent<14> {
public:
  LeftRowSelectedEvent(int32_t folderId, int32_t source, const MetadataFolderItem* folderPart = nullptr,
                       const MetadataValueItem* valuePart = nullptr, bool scroll = true)
      : folderId_(folderId), source_(source), folderPart_(folderPart), valuePart_(valuePart),
        scroll_(scroll) {}
  int32_t folderId() const { return folderId_; }
  int32_t source() const { return source_; }
  const MetadataFolderItem* folderPart() const { return folderPart_; }
  const MetadataValueItem* valuePart() const { return valuePart_; }
  bool scroll() const { return scroll_; }

private:
  int32_t folderId_;
  int32_t source_;
  const MetadataFolderItem* folderPart_;
  const MetadataValueItem* valuePart_;
  bool scroll_;
};

class PresetListSelectionChangeEvent : public NoParamEvent<15> {
public:
  explicit PresetListSelectionChangeEvent(int32_t selectedCount) : selectedCount_(selectedCount) {}
  int32_t selectedCount() const { return selectedCount_; }

private:
  int32_t selectedCount_;
};

class BeginEditPresetInfoEvent : public SingleParamEvent<PresetMetadata, 16> {
public:
  BeginEditPresetInfoEvent(PresetMetadata* metadata, bool multiple)
      : SingleParamEvent<PresetMetadata, 16>(metadata), multiple_(multiple) {}
  bool multiple() const { return multiple_; }

private:
  bool multiple_;
};

// The preset-info editor finished; metadata may be null when nothing was accepted.
class EndEditPresetInfoEvent : public SingleParamEvent<PresetMetadata, 17> {
public:
  EndEditPresetInfoEvent(PresetMetadata* metadata, bool accepted, bool multiple)
      : SingleParamEvent<PresetMetadata, 17>(metadata), accepted_(accepted), multiple_(multiple) {}
  bool accepted() const { return accepted_; }
  bool multiple() const { return multiple_; }

private:
  bool accepted_;
  bool multiple_;
};

// A preset was read and is to become the current sound. The poster deletes the preset
// after the post, so receivers copy it.
class OnPresetLoadedEvent : public SingleParamEvent<Preset, 21> {
public:
  explicit OnPresetLoadedEvent(Preset* preset, int32_t listIndex = -1, int32_t listCount = 0,
                               bool historyFlag = false)
      : SingleParamEvent<Preset, 21>(preset), listIndex_(listIndex), listCount_(listCount),
        historyFlag_(historyFlag) {}
  Preset* preset() const { return param(); }
  int32_t listIndex() const { return listIndex_; }   // -1: not from a list
  int32_t listCount() const { return listCount_; }   // entries of that list, else 0
  bool historyFlag() const { return historyFlag_; }

private:
  int32_t listIndex_;
  int32_t listCount_;
  bool historyFlag_;
};

// The current preset was read again after its file changed.
class OnPresetReloadedEvent : public OnPresetLoadedEvent {
public:
  explicit OnPresetReloadedEvent(Preset* preset) : OnPresetLoadedEvent(preset, -1, 0, false) {}
};

class OnInitPresetEvent : public NoParamEvent<22> {};

// Step to the previous or next preset of the browsed list, or select one by number.
class SwitchPresetEvent : public NoParamEvent<23> {
public:
  static constexpr int32_t Previous = 0;
  static constexpr int32_t Next = 2;
  static constexpr int32_t SelectIndex = 3;

  SwitchPresetEvent(int32_t mode, int32_t index, bool fromController, bool historyFlag,
                    bool editorAttached)
      : mode(mode), index(index), fromController(fromController), historyFlag(historyFlag),
        editorAttached(editorAttached) {}

  int32_t mode;
  int32_t index;        // the program number for SelectIndex, else -1
  bool fromController;
  bool historyFlag;     // handed on to the resulting OnPresetLoadedEvent
  bool editorAttached;
};

// A parameter of the current preset was changed from the editor.
class OnPresetParameterChangedEvent : public NoParamEvent<24> {
public:
  OnPresetParameterChangedEvent(int32_t index, float value) : index_(index), value_(value) {}
  int32_t index() const { return index_; }
  float value() const { return value_; }

private:
  int32_t index_;
  float value_;
};

class UpdatePresetFilterEvent : public SingleParamEvent<std::string, 25> {
public:
  explicit UpdatePresetFilterEvent(std::string* filter) : SingleParamEvent<std::string, 25>(filter) {}
};

class UpdatePresetGlobalFilterEvent : public SingleParamEvent<std::string, 26> {
public:
  explicit UpdatePresetGlobalFilterEvent(std::string* filter)
      : SingleParamEvent<std::string, 26>(filter) {}
};

class RefreshHistoryTabEvent : public NoParamEvent<27> {
public:
  explicit RefreshHistoryTabEvent(bool flag = false) : flag_(flag) {}
  bool flag() const { return flag_; }

private:
  bool flag_;
};

// The list that next and previous step through changed.
class PresetsToBrowseListChangedEvent : public SingleParamEvent<std::vector<TableItem>, 28> {
public:
  explicit PresetsToBrowseListChangedEvent(std::vector<TableItem>* list)
      : SingleParamEvent<std::vector<TableItem>, 28>(list) {}
};

class ReloadChunkEvent : public NoParamEvent<29> {};

class HighlightLoadedPresetEvent : public NoParamEvent<30> {
public:
  explicit HighlightLoadedPresetEvent(bool flag = true) : flag_(flag) {}
  bool flag() const { return flag_; }

private:
  bool flag_;
};

class CheckSaveModifiedPresetEvent : public NoParamEvent<31> {
public:
  explicit CheckSaveModifiedPresetEvent(int32_t row, int32_t second = 1) : row_(row), second_(second) {}
  int32_t row() const { return row_; }
  int32_t second() const { return second_; }

private:
  int32_t row_;
  int32_t second_;
};

class SelectHistoryRowEvent : public NoParamEvent<32> {
public:
  explicit SelectHistoryRowEvent(int32_t row) : row_(row) {}
  int32_t row() const { return row_; }

private:
  int32_t row_;
};

class SelectGlobalSearchRowEvent : public NoParamEvent<33> {
public:
  explicit SelectGlobalSearchRowEvent(int32_t row) : row_(row) {}
  int32_t row() const { return row_; }

private:
  int32_t row_;
};

}  // namespace orvik
