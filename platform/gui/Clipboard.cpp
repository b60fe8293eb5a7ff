/*
 * Keeps the last copy as plain bytes in a store shared by the whole process, and passes its text
 * to and from other programs through the X11 CLIPBOARD selection. A copy fills the store first,
 * then the frame's selection helper claims ownership with the text read back from there. A paste
 * asks the server who owns the selection: with no owner, or one of this process's windows, the
 * store answers, otherwise the helper requests the text and waits for it. Helpers are made on
 * first use of a window and live in its event filter.
 */
#include "platform/gui/Clipboard.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/X11PlatformFrame.h"
#include "platform/gui/text/Utf8.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace vstgui {

SharedPointer<CDataPackage> CDataPackage::fromText(const std::string& text) {
    auto package = makeOwned<CDataPackage>();
    package->add(kText, text.data(), text.size());
    return package;
}

// Null data adds an empty item whatever the size says, since the size counts only when there are
// bytes to read.
void CDataPackage::add(Type type, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    items_.push_back({type, std::vector<unsigned char>(bytes, bytes + (bytes ? size : 0))});
}

uint32_t CDataPackage::getDataSize(uint32_t index) const {
    return index < items_.size() ? uint32_t(items_[index].bytes.size()) : 0;
}

IDataPackage::Type CDataPackage::getDataType(uint32_t index) const {
    return index < items_.size() ? items_[index].type : kError;
}

uint32_t CDataPackage::getData(uint32_t index, const void*& buffer, Type& type) const {
    if (index >= items_.size()) {
        buffer = nullptr;
        type = kError;
        return 0;
    }
    buffer = items_[index].bytes.data();
    type = items_[index].type;
    return uint32_t(items_[index].bytes.size());
}

// An empty text item still counts as text and gives an empty string, which callers can tell from
// no text at all. The explicit size keeps zero bytes inside the text.
std::optional<std::string> firstText(const IDataPackage* package) {
    if (!package)
        return std::nullopt;
    for (uint32_t i = 0; i < package->getCount(); ++i) {
        const void* buffer = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = package->getData(i, buffer, type);
        if (type == IDataPackage::kText)
            return std::string(static_cast<const char*>(buffer), size);
    }
    return std::nullopt;
}

namespace {

// The process's own copy: its items as plain bytes, so no toolkit object is shared
// between the UI threads of two hosts' editors.
struct LocalStore {
    std::mutex mutex;
    std::vector<std::pair<IDataPackage::Type, std::string>> items;
};

LocalStore& localStore() {
    static LocalStore store;
    return store;
}

// Builds a fresh package under the lock, so a later copy does not change what a caller already
// holds.
SharedPointer<IDataPackage> localPackage() {
    auto& store = localStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    auto package = makeOwned<CDataPackage>();
    for (const auto& [type, bytes] : store.items)
        package->add(type, bytes.data(), bytes.size());
    return package;
}

// Clearing comes before the loop, so a null package leaves the store empty. Items of other types
// than text are kept too, although only text goes out to X11.
void setLocal(IDataPackage* package) {
    auto& store = localStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    store.items.clear();
    for (uint32_t i = 0; package && i < package->getCount(); ++i) {
        const void* buffer = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = package->getData(i, buffer, type);
        if (type != IDataPackage::kError)
            store.items.emplace_back(type, std::string(static_cast<const char*>(buffer), size));
    }
}

std::optional<std::string> localText() { return firstText(localPackage().get()); }

// --- the X11 CLIPBOARD selection ------------------------------------------------------

// How long a paste waits for another program to hand its text over.
constexpr int kConvertTimeoutMs = 1000;

// Latin-1 bytes equal the first 256 code points, so each is encoded on its own: 0xE9 becomes 0xC3
// 0xA9. The loop variable is unsigned because a signed char would turn bytes from 0x80 up into
// negative values.
std::string latin1ToUtf8(const std::string& in) {
    std::string out;
    for (unsigned char c : in)
        out += utf8::encode(c);
    return out;
}

// Code points from 0x100 up have no Latin-1 byte and become a question mark: U+00E9 followed by
// U+20AC gives 0xE9 and '?'.
std::string utf8ToLatin1(const std::string& in) {
    std::string out;
    for (std::size_t p = 0; p < in.size(); p = utf8::next(in, p)) {
        const char32_t c = utf8::decode(in, p);
        out += c < 0x100 ? char(c) : '?';
    }
    return out;
}

// The selection as one frame window serves it: the window owns CLIPBOARD after a copy
// and answers other programs' requests from the event filter, which lives (and holds
// this) as long as the window.
class Selection {
public:
    Selection(Display* display, Window window) : display_(display), window_(window) {
        clipboard_ = XInternAtom(display, "CLIPBOARD", False);
        targets_ = XInternAtom(display, "TARGETS", False);
        utf8String_ = XInternAtom(display, "UTF8_STRING", False);
        textPlainUtf8_ = XInternAtom(display, "text/plain;charset=utf-8", False);
        textPlain_ = XInternAtom(display, "text/plain", False);
        text_ = XInternAtom(display, "TEXT", False);
        incr_ = XInternAtom(display, "INCR", False);
        property_ = XInternAtom(display, "ORVIK_CLIPBOARD", False);
        // Both calls count in units of four bytes, and the extended one answers 0 when the server
        // lacks big requests. The 256 bytes taken off leave room for the request's own header:
        // 65535 units give 262140 - 256 = 261884 bytes.
        const long extended = XExtendedMaxRequestSize(display);
        maxBytes_ = std::size_t((extended > 0 ? extended : XMaxRequestSize(display)) * 4 - 256);
    }

    Window window() const { return window_; }

    // The text is stored before the claim, so it is in place when the first request reaches the
    // filter. The flush sends the claim now instead of leaving it in Xlib's output buffer.
    void own(const std::string& text) {
        ownedText_ = text;
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XFlush(display_);
    }

    // Answers true for the selection events it has dealt with. Events for another window or
    // another selection give false, as does the SelectionNotify that convert() waits for.
    bool filter(XEvent& e) {
        if (e.type == SelectionClear && e.xselectionclear.window == window_ &&
            e.xselectionclear.selection == clipboard_)
            return true; // another program copied; the local store keeps ours for this process
        if (e.type == SelectionRequest && e.xselectionrequest.owner == window_ &&
            e.xselectionrequest.selection == clipboard_) {
            answer(e.xselectionrequest);
            return true;
        }
        return false;
    }

    // Another program's text; none when it has none or does not answer in time.
    std::optional<std::string> fetch() {
        // UTF-8 is asked for first because STRING can carry only Latin-1. Each attempt has its own
        // timeout, so an owner that stays silent costs about two seconds. An empty text counts as
        // an answer and stops the second attempt.
        std::optional<std::string> result = convert(utf8String_);
        return result ? result : convert(XA_STRING);
    }

private:
    void answer(const XSelectionRequestEvent& r) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = r.display;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        // Old clients name no property: the target's name serves.
        const Atom property = r.property != 0 ? r.property : r.target;
        // Property 0 means refusal and stays so unless a branch below has stored data. The reply
        // goes out either way, so the requestor is not left waiting.
        reply.property = 0;
        if (r.target == targets_) {
            // Xlib expects data of format 32 as an array of longs, even where a long has 64 bits.
            // An Atom is an unsigned long, so the array can be passed as it is.
            const Atom offered[] = {targets_, utf8String_, textPlainUtf8_, XA_STRING, textPlain_, text_};
            XChangeProperty(display_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), int(std::size(offered)));
            reply.property = property;
        } else if (r.target == utf8String_ || r.target == textPlainUtf8_ || r.target == XA_STRING ||
                   r.target == textPlain_ || r.target == text_) {
            // Latin-1 answers are typed STRING and the other text targets UTF8_STRING. The size is
            // checked after conversion, so an accented text can be too large as UTF-8 and still
            // fit as Latin-1.
            const bool latin1 = r.target == XA_STRING || r.target == textPlain_;
            const std::string bytes = latin1 ? utf8ToLatin1(ownedText_) : ownedText_;
            // Larger texts would need the incremental protocol: they are refused instead.
            if (bytes.size() <= maxBytes_) {
                XChangeProperty(display_, r.requestor, property, latin1 ? XA_STRING : utf8String_, 8,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                                int(bytes.size()));
                reply.property = property;
            }
        }
        // With an empty event mask the server delivers the event to the client that created the
        // requestor's window. It follows the property change, so the data is there when that
        // client looks.
        XSendEvent(display_, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    std::optional<std::string> convert(Atom target) {
        // Clears anything left from an earlier transfer, so that what is read below was written
        // after this point.
        XDeleteProperty(display_, window_, property_);
        XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
        XFlush(display_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConvertTimeoutMs);
        XEvent e;
        // Takes just the matching event out of the queue; others stay there for the frame to
        // handle later.
        while (!XCheckTypedWindowEvent(display_, window_, SelectionNotify, &e)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return std::nullopt;
            // Unrelated traffic also ends the poll, so each round waits for the time left only: a
            // wake-up after 300 ms leaves 700 ms.
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, int(left));
            // Reads what has arrived into Xlib's queue without blocking, where the loop's check
            // can find it.
            XEventsQueued(display_, QueuedAfterReading);
        }
        // The owner refused this target or there is no owner.
        if (e.xselection.property == 0)
            return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> text;
        // The length is given in units of four bytes, hence the division. True has the server
        // delete the property once it has been read to its end.
        if (XGetWindowProperty(display_, window_, property_, 0, long(maxBytes_ / 4), True, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 8 && type != incr_) {
            // With format 8 the item count is the byte count.
            const std::string bytes(reinterpret_cast<const char*>(data), count);
            // The type the owner actually delivered decides the conversion, not the target that
            // was asked for.
            text = type == XA_STRING ? latin1ToUtf8(bytes) : bytes;
        }
        // Xlib allocated the buffer, and it must be released even when its type or format was
        // turned down.
        if (data)
            XFree(data);
        return text;
    }

    Display* display_;
    Window window_;
    Atom clipboard_, targets_, utf8String_, textPlainUtf8_, textPlain_, text_, incr_, property_;
    std::size_t maxBytes_;
    std::string ownedText_;
};

// The selection helper of each open window, found again by its target. The filter holds
// the helper; when the window goes, so does the filter and the entry expires.
struct Selections {
    std::map<X11PlatformFrame*, std::weak_ptr<Selection>> byTarget;
    // Windows of this process: a paste from one of them reads the local store instead of
    // waiting for an answer that this blocked thread would have to give itself.
    std::set<unsigned long> ownWindows() {
        // Entries of closed windows are dropped on the way, which keeps the map from growing as
        // editors open and close.
        std::set<unsigned long> windows;
        for (auto it = byTarget.begin(); it != byTarget.end();) {
            if (auto s = it->second.lock()) {
                windows.insert(s->window());
                ++it;
            } else {
                it = byTarget.erase(it);
            }
        }
        return windows;
    }
};

Selections& selections() {
    static Selections all;
    return all;
}

// Null when the frame has no X11 target. The window is compared as well as the target, so a helper
// made for a different window is not used again.
std::shared_ptr<Selection> selectionFor(CFrame* frame) {
    X11PlatformFrame* target = getX11PlatformFrame(frame);
    if (!target)
        return nullptr;
    auto& all = selections();
    auto it = all.byTarget.find(target);
    if (it != all.byTarget.end())
        if (auto existing = it->second.lock(); existing && existing->window() == target->window())
            return existing;
    auto selection = std::make_shared<Selection>(target->display(), target->window());
    // The lambda's copy is the lasting owner. The map holds a weak pointer, so without the filter
    // the helper would die as soon as the caller let go of it.
    target->addEventFilter([selection](XEvent& e) { return selection->filter(e); });
    all.byTarget[target] = selection;
    return selection;
}

} // namespace

namespace Clipboard {

// Round trips to the server read the frame's pending events into Xlib's queue, where the
// run loop does not see them: the frame is asked to hand them out afterwards.
struct DrainAfter {
    X11PlatformFrame* target;
    // Runs on each way out of the function, early returns included, after the result has been
    // built.
    ~DrainAfter() {
        if (target)
            target->flush();
    }
};

// The store must be filled first, since the text to offer is read back from it. A package without
// text still claims the selection, with an empty string, so that pastes here find this process as
// owner and read the store.
void set(CFrame* frame, IDataPackage* package) {
    setLocal(package);
    DrainAfter drain{getX11PlatformFrame(frame)};
    if (auto selection = selectionFor(frame))
        selection->own(localText().value_or(std::string()));
}

SharedPointer<IDataPackage> get(CFrame* frame) {
    X11PlatformFrame* target = getX11PlatformFrame(frame);
    DrainAfter drain{target};
    auto selection = selectionFor(frame);
    if (!target || !selection)
        return localPackage();
    Display* display = target->display();
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    // Without an owner the process's last copy is still offered. A window of this process as owner
    // means the store holds what was copied, including items that are not text.
    if (owner == 0 || selections().ownWindows().count(owner))
        return localPackage();
    if (auto text = selection->fetch())
        return CDataPackage::fromText(*text);
    // Another program has copied since, so the store is out of date: the answer is an empty
    // package instead.
    return makeOwned<CDataPackage>();
}

void setText(CFrame* frame, const std::string& text) { set(frame, CDataPackage::fromText(utf8::sanitize(text))); }

// Text from another program arrives as raw bytes, so it is sanitized here just as setText() does
// on the way in.
std::optional<std::string> getText(CFrame* frame) {
    auto text = firstText(get(frame).get());
    if (text)
        *text = utf8::sanitize(*text);
    return text;
}

} // namespace Clipboard

} // namespace vstgui
