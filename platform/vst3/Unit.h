#pragma once

// Units and program lists as an edit controller with units presents them.

#include "platform/vst3/IUnitInfo.h"

#include <string>
#include <vector>

namespace vst3 {

class Unit {
public:
    Unit(std::string name, UnitID id, UnitID parentId = kNoParentUnitId,
         ProgramListID programListId = kNoProgramListId)
        : name_(std::move(name)), id_(id), parentId_(parentId), programListId_(programListId)
    {
    }
    virtual ~Unit() = default;
    UnitID id() const { return id_; }
    void getInfo(UnitInfo& info) const;

private:
    std::string name_;
    UnitID id_;
    UnitID parentId_;
    ProgramListID programListId_;
};

class ProgramList {
public:
    ProgramList(std::string name, ProgramListID id, UnitID unitId)
        : name_(std::move(name)), id_(id), unitId_(unitId)
    {
    }
    virtual ~ProgramList() = default;

    ProgramListID id() const { return id_; }
    UnitID unitId() const { return unitId_; }
    int32 count() const { return static_cast<int32>(names_.size()); }
    // Appends a program; returns its index.
    int32 addProgram(std::string name);
    bool setProgramName(int32 index, std::string name);
    // Writes the program's name; false for an index outside the list.
    bool getProgramName(int32 index, String128 name) const;
    void getInfo(ProgramListInfo& info) const;

private:
    std::string name_;
    ProgramListID id_;
    UnitID unitId_;
    std::vector<std::string> names_;
};

} // namespace vst3
