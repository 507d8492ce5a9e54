#include "shell/controls/KeyboardRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include "shell/controls/kwButton.h"

namespace {

std::function<bool()>& TabEnterSource()
{
    static std::function<bool()> source;
    return source;
}

constexpr char kFormMark[] = "kwKeyForm";

// The action a window gave for Enter in one box; a child of the box, so it goes with it.
class TEnterClaim : public QObject {
public:
    TEnterClaim(QWidget* box, std::function<void()> action) : QObject(box), Action(std::move(action)) {}
    std::function<void()> Action;
};

TEnterClaim* ClaimOf(QWidget* widget)
{
    for (QObject* child : widget->children())
        if (auto* claim = dynamic_cast<TEnterClaim*>(child))
            return claim;
    return nullptr;
}

// The claim of the focused control or of a box holding it, up to its window.
TEnterClaim* ClaimAround(QWidget* focused)
{
    for (QWidget* w = focused; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (TEnterClaim* claim = ClaimOf(w))
            return claim;
    return nullptr;
}

// The nearest form base holding the widget (a frame inside an MDI child belongs to the child).
QWidget* OwnerForm(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->property(kFormMark).toBool())
            return w;
    return nullptr;
}

}  // namespace

void SetTabEnterSource(std::function<bool()> source)
{
    TabEnterSource() = std::move(source);
}

bool TabEnterEnabled()
{
    return TabEnterSource() && TabEnterSource()();
}

bool IsEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool IsMemo(const QWidget* widget)
{
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

bool IsMemoOrGrid(const QWidget* widget)
{
    if (IsMemo(widget))
        return true;
    // A grid's cell editor sits inside the grid: Enter there ends the cell, not the control.
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

bool FocusNextControl(QWidget* form, QWidget* current)
{
    if (!form || !current)
        return false;
    for (QWidget* w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain()) {
        // The flat tool buttons ("...", "<", ">") beside a box are pressed with the mouse or a key of
        // the box (F3): Enter goes on from box to box past them.
        const bool tabStop = (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !qobject_cast<QToolButton*>(w);
        if (tabStop && form->isAncestorOf(w) && w->isEnabled() && w->isVisible() && !w->focusProxy()
            && OwnerForm(w) == OwnerForm(current)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool EnterMovesOn(QWidget* form, const QKeyEvent& event)
{
    QWidget* focused = form->focusWidget();
    if (!IsEnterKey(event) || !focused || IsMemoOrGrid(focused) || qobject_cast<TkwButton*>(focused))
        return false;
    FocusNextControl(form, focused);
    return true;
}

void ClaimEnter(QWidget* box, std::function<void()> action)
{
    if (TEnterClaim* claim = ClaimOf(box))
        claim->Action = std::move(action);
    else
        new TEnterClaim(box, std::move(action));
}

bool RunEnterClaim(QWidget* focused)
{
    TEnterClaim* claim = ClaimAround(focused);
    if (!claim)
        return false;
    // The action may close the window and the box with it.
    const std::function<void()> action = claim->Action;
    if (action)
        action();
    return true;
}

bool HasEnterClaim(QWidget* focused)
{
    return ClaimAround(focused) != nullptr;
}

TFormKeyFilter::TFormKeyFilter(QWidget* form, IFormKeys& keys) : QObject(form), form_(form), keys_(keys)
{
    form_->setProperty(kFormMark, true);
    qApp->installEventFilter(this);
}

// A key goes first to the focused control and then climbs to its parents; only the first
// delivery counts, so the form acts once per key.
bool TFormKeyFilter::IsOwnFocusedControl(QObject* watched) const
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != form_ && !form_->isAncestorOf(widget))
        return false;
    QWidget* focus = form_->focusWidget();
    if (focus ? widget != focus : widget != form_)
        return false;
    return OwnerForm(widget) == form_;
}

bool TFormKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsOwnFocusedControl(watched))
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    auto* focused = static_cast<QWidget*>(watched);
    const bool plainEnter = IsEnterKey(key) && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainEnter && RunEnterClaim(focused))
        return true;
    const bool memoKeepsEnter = IsEnterKey(key) && IsMemo(focused);
    if (!memoKeepsEnter && DispatchDialogKey(form_, key))
        return true;
    return keys_.KeyPreview() && keys_.FormKeyDown(key);
}
