/*
 * Checks that a browser view survives a trip through the saved host state. The fixture's window is
 * arranged by clicks and tab changes, its chunk is copied out as bytes, and those bytes go into
 * fresh VST 3 instances. Two orders are tried: state first and window second, as when a project
 * loads, and window first and state second. Each browser is reduced to a plain value, so the
 * instances are compared by content and a mismatch prints both sides.
 */
#include "BrowserTestSupport.h"

#include "browser/CHistoryBrowserDelegate.h"
#include "browser/CMetaDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "formats/vst3/PlugProcessor.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/Streams.h"

#include <functional>

namespace orvik::test {
namespace {

// A second plug-in instance as a host makes it when it opens a project: a VST 3 instance
// of the same library whose controller state the host restores, then its window opened
// (offscreen here) with the browser shown.
class RestoredInstance {
public:
    RestoredInstance() {
        processor = new PlugProcessor();
        EXPECT_EQ(processor->initialize(static_cast<vst3::IHostApplication*>(host.get())), vst3::kResultOk);
    }
    // The order matters: the views go before the editor, and the editor before the core it points
    // to is terminated. The host is a member, so it is released after this body and outlives
    // terminate(). Without openBrowser() the frame is null and deleting the null editor does
    // nothing.
    ~RestoredInstance() {
        if (frame) {
            editor->init(frame);
            editor->frame = nullptr;
            frame->forget();
        }
        delete editor;
        processor->terminate();
        static_cast<vst3::IAudioProcessor*>(processor)->release();
    }
    RestoredInstance(const RestoredInstance&) = delete;
    RestoredInstance& operator=(const RestoredInstance&) = delete;

    vst3::tresult restore(const std::vector<char>& blob) {
        // adopt takes over the reference that new created, so the stream is released when this
        // method returns.
        auto stream = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream(blob));
        return static_cast<vst3::IEditController*>(processor)->setState(stream.get());
    }
    void openBrowser() {
        PluginBase& core = processor->getCore();
        editor = new PanelEditor(&core);
        editor->setEffect(new Impl(&core, editor));
        bool rebuild = false;
        // The 1.0 marks a window as attached; HostSwitchTest sends the same message with 0.0 to
        // detach it.
        core.applyUIMessage(PluginBase::FromUI{FromUIMessage::EditorAttached, 0, 1.0}, rebuild);
        // Theme and scale are fixed before rebuildViews, so the build starts from the same values
        // whatever state was restored earlier.
        core.getChunk()->setThemeId(0);
        core.getChunk()->setGuiScale(1);
        frame = new vstgui::CFrame(vstgui::CRect(0, 0, 100, 100), &window);
        frame->open(nullptr, vstgui::PlatformType::kOffscreen);
        editor->frame = frame;
        ASSERT_TRUE(editor->rebuildViews(frame));
        auto* bar = dynamic_cast<CmnGUI*>(editor->getSection(0));
        ASSERT_NE(bar, nullptr);
        vstgui::CView* button = bar->getOnOffButton(CmnGUI::kBrowserButton);
        vstgui::CPoint at = button->getViewSize().getCenter();
        // The centre is in the coordinates of the button's parent, while the frame's mouse calls
        // expect frame coordinates.
        button->localToFrame(at);
        frame->platformOnMouseDown(at, vstgui::kLButton);
        frame->platformOnMouseUp(at, vstgui::kLButton);
        ASSERT_TRUE(browser() && browser()->isVisible());
    }
    // Needs openBrowser() first, as editor is null until then. The slot is looked up on each call,
    // and the result is null if it holds another kind of view.
    PresetManager* browser() { return dynamic_cast<PresetManager*>(editor->getSection(kBrowserSlot)); }

    vst3::IPtr<vst3::HostApplication> host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    PlugProcessor* processor = nullptr;
    PanelEditor* editor = nullptr;
    vstgui::CFrame* frame = nullptr;
    vstgui::VSTGUIEditorInterface window;
};

// What a user sees of the browser: the tab, the selected row of the left list, the
// preset list with its loaded row, the history pane and the filter.
struct View {
    int32_t tab = -1;
    // A key rather than a row number, and empty when no row is selected.
    std::string leftRow;
    std::vector<std::string> names;
    std::string loaded;
    bool history = false;
    std::string filter;

    // The defaulted comparison picks up new fields by itself; the printing below must be extended
    // by hand.
    bool operator==(const View&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const View& v) {
        out << "tab " << v.tab << ", row " << v.leftRow << ", loaded " << v.loaded << ", history " << v.history
            << ", filter '" << v.filter << "', list " << ::testing::PrintToString(v.names);
        return out;
    }
};

View viewOf(PresetManager* browser) {
    View view;
    view.tab = browser->currentLeftTab();
    // A null result means the tab has no metadata list, and the selection is then read from one of
    // the two folder trees.
    if (CMetaDataBrowserDelegate* list = browser->metadataDelegate(view.tab)) {
        // A negative row means no selection. The check must precede the cast, which would turn -1
        // into a huge index.
        if (list->selectedRow() >= 0)
            view.leftRow = CMetaDataBrowserDelegate::keyOf(list->getRows()[static_cast<std::size_t>(list->selectedRow())]);
    } else {
        CFolderDataBrowserDelegate* tree = view.tab == PresetManager::kFolderTab ? browser->getFolderDelegate()
                                                                                 : browser->getFavouriteFoldersDelegate();
        if (tree->selectedRow() >= 0)
            view.leftRow = CFolderDataBrowserDelegate::keyOf(tree->getRows()[static_cast<std::size_t>(tree->selectedRow())]);
    }
    for (const TableItem& row : browser->presetRows) {
        view.names.push_back(row.name);
        if (row.loaded)
            view.loaded = row.name;
    }
    // The pane counts as shown while its list is attached to a parent view.
    view.history = browser->getHistoryList()->getParentView() != nullptr;
    view.filter = browser->getSearchField()->getText();
    return view;
}

class HostStateTest : public BrowserFixture {
protected:
    void SetUp() override {
        // The files must exist before rescan() for the index to list them.
        writeUserPreset("Keys", "Soft Keys", 0.2f);
        writeUserPreset("Keys/Electric", "Tine", 0.3f);
        writeUserPreset("Keys/Electric", "Bark", 0.35f);
        writeUserPreset("Pads", "Wide Pad", 0.4f);
        rescan();
        openBrowser();
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
    }
    void showTab(int32_t tab) {
        auto* tabs = control<vstgui::CHorizontalSwitch>(PresetManager::kTabSwitch);
        // Four tabs share the switch's range of 0 to 1: tab 1 becomes 0.333 and tab 3 becomes 1.
        // Setting the value does not notify the browser, hence the direct call that follows.
        tabs->setValue(static_cast<float>(tab) / 3.0f);
        browser()->valueChanged(tabs);
    }
    void loadNamed(const std::string& name) {
        const std::vector<std::string> names = shownNames();
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        // Presets are clicked by position: with Bark and Tine listed, "Tine" is row 1.
        clickPreset(static_cast<int32_t>(at - names.begin()));
        ASSERT_EQ(model()->loadedPreset.name, name);
    }
    // The host state as both plug-in kinds write it.
    std::vector<char> hostState() {
        const uint8_t* blob = nullptr;
        const int length = core->getChunk()->getState(&blob);
        EXPECT_GT(length, 0);
        // EXPECT_GT does not stop the method, so a negative length is raised to 0 and yields an
        // empty vector instead of an invalid range.
        return std::vector<char>(blob, blob + std::max(length, 0));
    }
};

// The view a user left is the view a project opens with; a filter typed is not kept in a
// new window, which always opens with an empty filter, so the list shows unfiltered.
TEST_F(HostStateTest, AProjectReopensTheBrowserAsItWasLeft) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases{
        {"a folder, a loaded preset, the history shown",
         [&] {
             // The row for Keys/Electric exists only once its parent is expanded and the tree
             // rebuilt.
             tree()->addExpandedKey(":w:Keys");
             tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
             selectFolder(":w:Keys/Electric");
             loadNamed("Tine");
             browser()->showHistoryPane(true, true);
         }},
        {"the authors tab on a folder of an author",
         [&] {
             showTab(PresetManager::kAuthorsTab);
             const std::vector<std::string> keys = metadataKeys();
             // The author's row is clicked only if its folder is not listed yet.
             if (std::find(keys.begin(), keys.end(), "Tester::w:Pads") == keys.end())
                 clickMetadataRow("Tester:", true);
             clickMetadataRow("Tester::w:Pads");
             loadNamed("Wide Pad");
         }},
        {"a filtered folder",
         [&] {
             showTab(PresetManager::kFolderTab);
             tree()->addExpandedKey(":w:Keys");
             tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
             selectFolder(":w:Keys/Electric");
             loadNamed("Bark");
             browser()->getSearchField()->setText("Ba");
             browser()->valueChanged(browser()->getSearchField());
             // The filter applies after a delay. The loop makes kTicks + 1 ticks, because a worker
             // with countdown n runs on its turn n + 1.
             for (int i = 0; i <= SearchDelayWorker::kTicks; ++i)
                 idle();
             // Proves the filter took effect before the state is saved: "Ba" keeps Bark and drops
             // Tine.
             ASSERT_EQ(shownNames(), (std::vector<std::string>{"Bark"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openBrowser();
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        c.arrange();
        View left = viewOf(browser());
        const std::vector<char> state = hostState();

        RestoredInstance project;
        ASSERT_EQ(project.restore(state), vst3::kResultOk);
        project.openBrowser();
        View reopened = viewOf(project.browser());
        // A host may restore while the window is open: the browser follows at once, its
        // filter field showing the restored filter.
        RestoredInstance open;
        open.openBrowser();
        ASSERT_EQ(open.restore(state), vst3::kResultOk);
        // Compared before left is changed below, since an open window is expected to show the
        // restored filter too.
        EXPECT_EQ(viewOf(open.browser()), left) << "restored into an open window";
        if (!left.filter.empty()) {
            // A new window's filter is empty: the folder's every preset shows.
            left.filter.clear();
            // These are the presets of Keys/Electric, so a filtered case on another folder would
            // need its own list here.
            left.names = {"Bark", "Tine"};
        }
        EXPECT_EQ(reopened, left);
        // Hides the pane the first case opened, so it does not carry over into the next case's
        // view.
        browser()->showHistoryPane(false, true);
    }
}

} // namespace
} // namespace orvik::test
