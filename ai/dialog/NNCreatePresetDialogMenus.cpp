// The generation dialog's five cascading menus: net, model, timbre, mode, corrector.

#include "ai/dialog/NNCreatePresetDialog.h"

#include "platform/gui/menus/COptionMenu.h"

namespace orvik {

using namespace vstgui;

namespace {

// Index in the list, else the first entry named like the parameters' field, else 0.
int32_t choose(int32_t index, const std::vector<std::string>& names, const std::string* wanted) {
    // An index in range wins: with three names, 2 comes back as it is, while -1 or 3 goes on to
    // the name search. An empty list ends in 0 too, which is no position in it, so callers test
    // for an empty list first.
    if (index >= 0 && index < int32_t(names.size()))
        return index;
    if (wanted)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == *wanted)
                return int32_t(i);
    return 0;
}

} // namespace

std::string NNCreatePresetDialog::menuTitle(int32_t tag) const {
    const COptionMenu* menu = getMenu(tag);
    const CMenuItem* item = menu ? menu->getCurrent() : nullptr;
    return item ? item->getTitle() : std::string();
}

std::string NNCreatePresetDialog::currentTitle(int32_t tag) const { return menuTitle(tag); }

void NNCreatePresetDialog::setMenuEntries(COptionMenu* menu, const std::vector<std::string>& names) {
    // Appends to whatever the menu holds. rebuildMenus empties a menu under the same flag that
    // leads here; otherwise old entries would stay in front and shift the indices.
    for (const std::string& name : names)
        menu->addEntry(name);
}

void NNCreatePresetDialog::setMenuCurrent(COptionMenu* menu, int32_t index) {
    menu->setCurrent(index, false);
    menu->setValue(static_cast<float>(index));
}

void NNCreatePresetDialog::selectByTitle(COptionMenu* menu, const std::string& title) {
    const int32_t count = menu->getNbEntries();
    for (int32_t i = 0; i < count; ++i)
        if (menu->getEntry(i)->getTitle() == title) {
            setMenuCurrent(menu, i);
            return;
        }
    if (count > 0)
        menu->setCurrent(0, false);
}

void NNCreatePresetDialog::rebuildMenus(int32_t net, int32_t model, int32_t corrector, int32_t timbre, int32_t mode,
                                        int32_t flags, const AIParams* params) {
    // The flags only decide which menus are emptied and refilled. Every level reached still reads
    // its list and chooses an index, because each lower list depends on the names chosen above it.
    COptionMenu* netMenu = getMenu(kNetMenu);
    COptionMenu* modelMenu = getMenu(kModelMenu);
    COptionMenu* timbreMenu = getMenu(kTimbreMenu);
    COptionMenu* modeMenu = getMenu(kModeMenu);
    COptionMenu* correctorMenu = getMenu(kCorrectorMenu);
    const std::pair<int32_t, COptionMenu*> levels[] = {
        {kModelFlag, modelMenu}, {kTimbreFlag, timbreMenu}, {kModeFlag, modeMenu},
        {kCorrectorFlag, correctorMenu}, {kNetFlag, netMenu}};
    for (const auto& [flag, menu] : levels)
        if (flags & flag)
            menu->removeAllEntry();

    const std::vector<std::string> nets = modelDescription.netNames();
    if (flags & kNetFlag)
        setMenuEntries(netMenu, nets);
    if (nets.empty()) {
        // -1 marks a level without a choice. menuChanged compares with these fields, so a later
        // pick of entry 0 still counts as a change.
        netIndex = modelIndex = timbreIndex = modeIndex = -1;
        return;
    }
    netIndex = choose(net, nets, params ? &params->net : nullptr);
    const std::string& netName = nets[std::size_t(netIndex)];

    // The lambda gives the levels a common exit: an empty list returns from here only, and the
    // title pass and redraw below still run.
    [&] {
        const std::vector<std::string> models = modelDescription.modelNames(netName);
        if (flags & kModelFlag)
            setMenuEntries(modelMenu, models);
        if (models.empty()) {
            modelIndex = timbreIndex = modeIndex = -1;
            return;
        }
        modelIndex = choose(model, models, params ? &params->model : nullptr);
        setMenuCurrent(modelMenu, modelIndex);
        const std::string& modelName = models[std::size_t(modelIndex)];

        const std::vector<std::string> timbres = modelDescription.timbreNames(netName, modelName);
        if (flags & kTimbreFlag)
            setMenuEntries(timbreMenu, timbres);
        if (timbres.empty()) {
            timbreIndex = modeIndex = -1;
            return;
        }
        timbreIndex = choose(timbre, timbres, params ? &params->timbre : nullptr);
        setMenuCurrent(timbreMenu, timbreIndex);
        const std::string& timbreName = timbres[std::size_t(timbreIndex)];

        const std::vector<std::string> modes = modelDescription.modeNames(netName, modelName, timbreName);
        if (flags & kModeFlag)
            setMenuEntries(modeMenu, modes);
        if (modes.empty()) {
            modeIndex = -1;
            return;
        }
        modeIndex = choose(mode, modes, params ? &params->mode : nullptr);
        setMenuCurrent(modeMenu, modeIndex);
        const std::string& modeName = modes[std::size_t(modeIndex)];

        const std::vector<std::string> correctors =
            modelDescription.correctorNames(netName, modelName, timbreName, modeName);
        if (flags & kCorrectorFlag)
            setMenuEntries(correctorMenu, correctors);
        if (correctors.empty())
            return;
        // The first corrector is "off": a new choice of mode lands on the second when
        // there is one; stored parameters may still pick the first (below).
        const int32_t size = int32_t(correctors.size());
        // With three correctors and no params, 0 becomes 1, 2 stays 2, and -1 or 3 becomes 1. A
        // list of one gives 0.
        int32_t chosen;
        if (corrector >= 0 && corrector < size) {
            chosen = corrector == 0 && size >= 2 ? 1 : corrector;
        } else {
            chosen = size >= 2 ? 1 : 0;
            // The search skips entry 0, so a stored name equal to the first corrector leaves 1
            // chosen here and takes effect only through selectByTitle below.
            if (params)
                for (int32_t i = 1; i < size; ++i)
                    if (correctors[std::size_t(i)] == params->corrector) {
                        chosen = i;
                        break;
                    }
        }
        setMenuCurrent(correctorMenu, chosen);
    }();

    // The stored names have the last word on which entry is current. This has to follow the
    // filling, since only entries already in a menu can match; a name not found moves its menu to
    // the first entry.
    if (params) {
        selectByTitle(netMenu, params->net);
        selectByTitle(modelMenu, params->model);
        selectByTitle(correctorMenu, params->corrector);
        selectByTitle(modeMenu, params->mode);
        selectByTitle(timbreMenu, params->timbre);
    }
    for (const auto& [flag, menu] : levels)
        menu->invalid();
}

void NNCreatePresetDialog::menuChanged(int32_t tag) {
    auto currentOf = [this](int32_t menuTag) {
        const COptionMenu* menu = getMenu(menuTag);
        return menu ? menu->getCurrentIndex() : -1;
    };
    const int32_t net = currentOf(kNetMenu);
    const int32_t model = currentOf(kModelMenu);
    const int32_t timbre = currentOf(kTimbreMenu);
    const int32_t mode = currentOf(kModeMenu);
    switch (tag) {
    case kNetMenu:
        // Picking the entry already in use changes nothing and keeps the choices below. A new net
        // passes 0 for each lower level, and the corrector then moves on to 1 if its list has two
        // or more.
        if (net != netIndex)
            rebuildMenus(net, 0, 0, 0, 0, kModelFlag | kTimbreFlag | kModeFlag | kCorrectorFlag, nullptr);
        break;
    case kModelMenu:
        if (model != modelIndex)
            rebuildMenus(net, model, 0, 0, 0, kTimbreFlag | kModeFlag | kCorrectorFlag, nullptr);
        break;
    case kTimbreMenu:
        if (timbre != timbreIndex)
            rebuildMenus(net, model, 0, timbre, 0, kModeFlag | kCorrectorFlag, nullptr);
        break;
    case kModeMenu:
        // The corrector is the third argument, ahead of timbre and mode. Its position carries over
        // to the new list: 2 stays 2 if there are still three entries and becomes 1 if there are
        // only two.
        if (mode != modeIndex)
            rebuildMenus(net, model, currentOf(kCorrectorMenu), timbre, mode, kCorrectorFlag, nullptr);
        break;
    default:
        break;
    }
}

} // namespace orvik
