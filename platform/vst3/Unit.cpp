/*
 * Copies unit and program list data into the host's info structs and edits program names, which
 * one vector holds in index order, so indexes run from 0 to count() - 1.
 */
#include "platform/vst3/Unit.h"

#include "platform/vst3/Strings.h"

namespace vst3 {

void Unit::getInfo(UnitInfo& info) const
{
    info.id = id_;
    info.parentUnitId = parentId_;
    toString128(info.name, name_);
    info.programListId = programListId_;
}

int32 ProgramList::addProgram(std::string name)
{
    names_.push_back(std::move(name));
    // count() already includes the new name, so the first program gets index 0.
    return count() - 1;
}

bool ProgramList::setProgramName(int32 index, std::string name)
{
    // The range is tested while index is signed; after the cast, -1 would be a huge position.
    if (index < 0 || index >= count())
        return false;
    names_[static_cast<std::size_t>(index)] = std::move(name);
    return true;
}

bool ProgramList::getProgramName(int32 index, String128 name) const
{
    if (index < 0 || index >= count() || !name)
        return false;
    toString128(name, names_[static_cast<std::size_t>(index)]);
    return true;
}

void ProgramList::getInfo(ProgramListInfo& info) const
{
    info.id = id_;
    toString128(info.name, name_);
    info.programCount = count();
}

} // namespace vst3
