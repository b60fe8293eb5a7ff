/*
 * Sizes a panel to its wrapped text, fills it with a title, icon, label and buttons, and turns a
 * click or key into an answer. panelHeight serves both the constructor, which sizes the dialog,
 * and buildPanel, which places the buttons, so the two agree. focused_ holds the answer that
 * Return gives. Clicks, Y, N and Return pass their result to close.
 */
#include "platform/gui/dialogs/CMessageBox.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/text/CTextLabel.h"
#include "platform/gui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

namespace {

// Layout at 100 %.
constexpr CCoord kWidth = 380;
constexpr CCoord kTitleHeight = 26;
constexpr CCoord kTextLeft = 68;
constexpr CCoord kTextTop = 38;
constexpr CCoord kTextWidth = kWidth - kTextLeft - 16;
constexpr CCoord kIconBottom = 76;
constexpr CCoord kButtonsHeight = 26;
constexpr int32_t kMaxLines = 24;

CCoord textHeight(const std::string& text) {
    CFontDesc font("Arial", 12);
    // Text of more than 24 lines is measured as 24, which bounds the panel's height.
    const auto lines = std::min<std::size_t>(text::breakLines(&font, text, kTextWidth).size(), kMaxLines);
    return std::ceil(CCoord(lines) * text::fontExtents(&font).lineHeight) + 4;
}

CCoord panelHeight(const std::string& text) {
    // The icon sets the minimum: a text 20 high would end at 58, so 76 counts, and the panel is 76
    // + 16 + 26 + 12 = 130 high.
    return std::max(kTextTop + textHeight(text), kIconBottom) + 16 + kButtonsHeight + 12;
}

// A warning triangle or a question disc.
class MessageIcon : public CView {
public:
    MessageIcon(const CRect& size, CMessageBox::Kind kind, CFontRef font) : CView(size), kind_(kind), font_(font) {}
    void draw(CDrawContext* c) override {
        const CRect r = getViewSize();
        c->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
        if (kind_ == CMessageBox::kWarning) {
            c->setFillColor(dialogcolors::kWarning);
            c->drawPolygon({{r.getCenter().x, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, kDrawFilled);
            c->setFontColor(dialogcolors::kTitleBar);
            c->setFont(font_);
            // Centred in the lower 70 % of the triangle, where it is wide enough for the mark.
            c->drawString("!", CRect(r.left, r.top + r.getHeight() * 0.3, r.right, r.bottom), kCenterText);
        } else {
            c->setFillColor(dialogcolors::kAccent);
            c->drawEllipse(r, kDrawFilled);
            c->setFontColor(dialogcolors::kTitleBar);
            c->setFont(font_);
            c->drawString("?", r, kCenterText);
        }
        setDirty(false);
    }

private:
    CMessageBox::Kind kind_;
    SharedPointer<CFontDesc> font_;
};

} // namespace

// The base class is initialised before the members, so panelHeight reads text before it is moved
// into text_.
CMessageBox::CMessageBox(std::string text, std::string caption, Kind kind, double zoom)
    : CModalDialog(CPoint(kWidth, panelHeight(text)), zoom), text_(std::move(text)), caption_(std::move(caption)),
      kind_(kind), focused_(kind == kQuestion ? kNo : kOk) {}

void CMessageBox::buildPanel() {
    const CCoord h = panelHeight(text_);
    addTitleBar(caption_, kWidth, kTitleHeight);

    panel_->addView(new MessageIcon(scaled(CRect(16, 40, 52, kIconBottom)), kind_, font(20, kBoldFace)));
    auto* body = addLabel(CRect(kTextLeft, kTextTop, kTextLeft + kTextWidth, kTextTop + textHeight(text_)), text_);
    body->setStyle(kMultiLineStyle | kNoFrame);

    // Measured up from the panel's bottom edge: at the minimum height of 130 the buttons start at
    // 92, 16 below the icon.
    const CCoord top = h - 12 - kButtonsHeight;
    if (kind_ == kQuestion) {
        addButton(CRect(kWidth - 188, top, kWidth - 104, top + kButtonsHeight), "Yes", kYes);
        addButton(CRect(kWidth - 96, top, kWidth - 16, top + kButtonsHeight), "No", kNo);
    } else {
        addButton(CRect(kWidth - 100, top, kWidth - 16, top + kButtonsHeight), "OK", kOk);
    }
    // Has to come after the buttons are added, since focusAnswer looks for them among the panel's
    // views.
    focusAnswer(focused_);
}

void CMessageBox::focusAnswer(int32_t answer) {
    focused_ = answer;
    // Finds the button by its tag, which is its Result value; labels and the icon fail the cast
    // and are passed over.
    for (uint32_t i = 0; i < panel_->getNbViews(); ++i)
        if (auto* b = dynamic_cast<CTextButton*>(panel_->getView(i)); b && b->getTag() == answer)
            markDefaultButton(b);
}

void CMessageBox::valueChanged(CControl* control) {
    // Buttons act on their press.
    if (control->getValue() > 0.5f)
        close(control->getTag());
}

int32_t CMessageBox::onKeyDown(VstKeyCode& keyCode) {
    // Takes plain characters only, so a combination such as Ctrl+Y is not an answer. A warning has
    // neither button and skips this.
    if (keyCode.virt == 0 && keyCode.modifier == 0 && kind_ == kQuestion) {
        if (keyCode.character == 'y' || keyCode.character == 'Y') {
            close(kYes);
            return 1;
        }
        if (keyCode.character == 'n' || keyCode.character == 'N') {
            close(kNo);
            return 1;
        }
    }
    // With two answers every one of these keys is the same toggle, whichever way it points;
    // modifiers are not looked at, so Shift+Tab toggles as well.
    if (kind_ == kQuestion &&
        (keyCode.virt == VKEY_LEFT || keyCode.virt == VKEY_RIGHT || keyCode.virt == VKEY_TAB)) {
        focusAnswer(focused_ == kYes ? kNo : kYes);
        return 1;
    }
    return CModalDialog::onKeyDown(keyCode);
}

int32_t CMessageBox::run(CFrame* frame, const std::string& text, const std::string& caption, Kind kind) {
    // The owning pointer keeps the box alive until runModal has returned its answer.
    auto box = makeOwned<CMessageBox>(text, caption, kind);
    return box->runModal(frame);
}

} // namespace vstgui
