#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Whether Enter moves to the next control (TABPARAM.LTab_Enter). The parameter table connects its
// source at start-up; until then Enter keeps its own meaning. Read each time Enter is pressed.
void SetTabEnterSource(std::function<bool()> source);
bool TabEnterEnabled();

bool IsEnterKey(const QKeyEvent& event);
// Memos keep Enter for line breaks; grids (item views, with their cell editors) keep it for their own use.
bool IsMemo(const QWidget* widget);
bool IsMemoOrGrid(const QWidget* widget);
// The next tab stop after `current` among the form's own controls, wrapping around, past the flat
// tool buttons beside the boxes; false when none.
bool FocusNextControl(QWidget* form, QWidget* current);
// Enter moves on like Tab from the form's focused box (not a memo, a grid or a button); true when it did.
bool EnterMovesOn(QWidget* form, const QKeyEvent& event);

// A window claims Enter for one of its boxes: Enter there (or in a control inside it) runs `action`
// in place of the program's rule, whatever the shop's Enter-as-Tab flag says. The claim lives as
// long as the box; claiming again replaces the action.
void ClaimEnter(QWidget* box, std::function<void()> action);
// Runs the claim of the focused control or of a box holding it, up to its window; false when none.
bool RunEnterClaim(QWidget* focused);
// Whether Enter in the focused control runs a claim.
bool HasEnterClaim(QWidget* focused);

// What a form base does with the keys of its controls.
class IFormKeys {
public:
    virtual ~IFormKeys() = default;
    virtual bool KeyPreview() const = 0;
    // The form sees the key before the focused control; true swallows it.
    virtual bool FormKeyDown(QKeyEvent& event) = 0;
};

// Lets a form see the keys of its focused control first: Enter claimed by the box (ClaimEnter), the
// dialog keys of its buttons (Enter for the focused or default button, Esc for the cancel button),
// then, with key preview, FormKeyDown. The focused control gets the key only when none used it.
class TFormKeyFilter : public QObject {
public:
    TFormKeyFilter(QWidget* form, IFormKeys& keys);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOwnFocusedControl(QObject* watched) const;
    QWidget* form_;
    IFormKeys& keys_;
};
