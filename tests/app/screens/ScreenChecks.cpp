/*
 * Measures a window's layout and returns what a clerk would stumble over as readable fault
 * strings; an empty list means no check objected. ScreenFaults flattens the widget tree into one
 * list of controls with rectangles in window coordinates, then runs that list through checks of
 * bounds, cut text, field height, overlap, mouse reach and focus. The window has to be shown
 * first, because the field and focus tests pass over widgets that are not visible. HintFaults
 * compares two widgets on the screen, and ModalScreenFaults opens a dialog through the scripted
 * seam and hands it to the caller's walk.
 */
#include "ScreenChecks.h"

#include "platform/ui/ScriptedModalSeam.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <QTextEdit>

namespace {

// One entry of the flattened tree. The rectangle is measured once, in Collect, so it holds only
// while nothing moves or scrolls; the widget is borrowed from the window.
struct TControl {
    QWidget* Widget;
    QRect Rect;  // in window coordinates
    // False for tab widgets, filled scroll areas and panels, whose contents are listed as entries
    // of their own. The text, height, grid and mouse checks run on leaves only.
    bool Leaf;
};

QString Name(const QWidget* widget)
{
    const QString name = widget->objectName();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    // The three parts go in through a single arg call, so a "%2" inside a button's caption is not
    // taken for a placeholder here.
    return QStringLiteral("%1%2%3")
        .arg(QString::fromLatin1(widget->metaObject()->className()),
             name.isEmpty() ? QString() : QStringLiteral(" ") + name,
             text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text.left(30)));
}

// Controls made of inner widgets count as one control.
bool IsControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QToolBar*>(widget)
           || qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QCalendarWidget*>(widget)
           || qobject_cast<const QTabBar*>(widget) || qobject_cast<const QLabel*>(widget);
}

// Panels hold controls: any other widget with widgets inside.
bool IsPanel(const QWidget* widget)
{
    // Has to come before the child test: a combo box or spin box has inner widgets and would
    // otherwise pass for a panel.
    if (IsControl(widget))
        return false;
    // A child that is a window of its own, such as a dialog parented here, lies elsewhere on the
    // screen and does not make its parent a panel.
    for (QObject* child : widget->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            return true;
    return false;
}

// `view`: the part of the window a scroll area shows; what is scrolled out of it is not on screen.
void Collect(QWidget& window, QWidget& parent, std::vector<TControl>& controls, const QRect& view = QRect())
{
    for (QObject* object : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // isVisibleTo asks whether the widget would show along with the window, so explicitly
        // hidden controls and those on hidden parents drop out.
        if (!widget || widget->isWindow() || !widget->isVisibleTo(&window))
            continue;
        const QRect rect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        // The default view is an invalid rectangle and clips nothing. Inside a scroll area a
        // control must lie wholly in the view to be listed; panels go on, because some of their
        // children may still be in sight.
        if (view.isValid() && !view.contains(rect) && !IsPanel(widget))
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            controls.push_back({widget, rect, false});
            // Only the open page is visited. To check the other pages, the caller has to switch
            // tabs and collect again.
            if (tabs->currentWidget())
                Collect(window, *tabs->currentWidget(), controls, view);
            continue;
        }
        if (auto* scroll = qobject_cast<QScrollArea*>(widget); scroll && scroll->widget()) {
            controls.push_back({widget, rect, false});
            QWidget* port = scroll->viewport();
            // The port replaces the outer view instead of being cut with it. That holds for nested
            // areas too: a scroll area counts as a control, so one not wholly inside the outer
            // view was skipped above.
            Collect(window, *scroll->widget(), controls, QRect(port->mapTo(&window, QPoint(0, 0)), port->size()));
            continue;
        }
        const bool panel = IsPanel(widget);
        // A panel scrolled partly out of sight is no control of its own.
        if (panel && view.isValid() && !view.contains(rect)) {
            Collect(window, *widget, controls, view);
            continue;
        }
        controls.push_back({widget, rect, !panel});
        if (panel)
            Collect(window, *widget, controls, view);
    }
}

bool IsAncestor(const QWidget* ancestor, const QWidget* widget)
{
    // The walk starts at the widget itself, so a widget counts as its own ancestor. The mouse
    // check relies on this when a control is hit directly.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

QString Plain(QString text)
{
    // "&Ok" draws "Ok"; "&&" draws "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled ampersands are parked as \x01 by now, so only mnemonic marks go: "&Salvar &&
    // Sair" ends as "Salvar & Sair".
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Compares the room a label's or button's text needs with the size it has; other widgets pass
// without a fault.
void CheckText(const TControl& control, QStringList& faults)
{
    QWidget* widget = control.Widget;
    const QSize size = widget->size();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // An empty label or one showing a picture has no text to cut.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        if (const int altura = QFontMetrics(label->font()).height(); altura < 8) {
            faults << QStringLiteral("%1: text too small to read (%2 px high)").arg(Name(widget)).arg(altura);
            return;
        }
        const QSize hint = label->sizeHint();
        // Wrapped text takes the width it is given, so it can only run out of height; a single
        // line can fail either way.
        const int needed = label->wordWrap() ? label->heightForWidth(size.width()) : hint.height();
        if ((!label->wordWrap() && hint.width() > size.width()) || needed > size.height())
            faults << QStringLiteral("%1: text cut (needs %2x%3, has %4x%5)")
                          .arg(Name(widget))
                          .arg(label->wordWrap() ? size.width() : hint.width())
                          .arg(needed)
                          .arg(size.width())
                          .arg(size.height());
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->text().isEmpty())
        return;
    QSize needed;
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        // The style's margins around the box are not text: the height needs the text line only.
        needed = QSize(button->sizeHint().width(), QFontMetrics(button->font()).height());
    } else {
        const QFontMetrics metrics(button->font());
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // Computed from the font, because a push button's size hint includes style padding that
        // may shrink without cutting text. A 40 px caption with a 16 px icon needs 40 + 20 + 8 =
        // 68 px.
        needed = QSize(metrics.horizontalAdvance(Plain(button->text())) + icon + 8, metrics.height() + 4);
    }
    if (needed.width() > size.width() || needed.height() > size.height())
        faults << QStringLiteral("%1: text cut (needs %2x%3, has %4x%5)")
                      .arg(Name(widget))
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(size.width())
                      .arg(size.height());
}

// A column narrower than this is sized for short values (codes, years, colours, kinds): it shows
// them whole; wider ones hold names and descriptions that may run on.
constexpr int kShortColumn = 100;

// Only table views are measured; lists and trees return at once. Titles are checked in every shown
// column, values only in columns below kShortColumn.
void CheckGrid(QAbstractItemView& view, QStringList& faults)
{
    auto* table = qobject_cast<QTableView*>(&view);
    if (!table || !view.model())
        return;
    QAbstractItemModel& model = *view.model();
    QHeaderView& header = *table->horizontalHeader();
    const QFontMetrics metrics(view.font());
    for (int column = 0; column < model.columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const int width = header.sectionSize(column);
        const QString title = model.headerData(column, Qt::Horizontal).toString();
        if (QFontMetrics(header.font()).horizontalAdvance(title) + 8 > width)
            faults << QStringLiteral("%1: column \"%2\" too narrow for its title (%3 px)")
                          .arg(Name(&view), title)
                          .arg(width);
        if (width >= kShortColumn)
            continue;
        // Looks at the first 50 rows at most and stops at the first cut value, so a column gives
        // one value fault. In a 60 px column a 55 px value fails, since 55 + 6 = 61.
        for (int row = 0; row < std::min(model.rowCount(), 50); ++row) {
            const QString value = model.data(model.index(row, column)).toString();
            if (metrics.horizontalAdvance(value) + 6 > width) {
                faults << QStringLiteral("%1: column \"%2\" cuts \"%3\" (%4 px)").arg(Name(&view), title, value).arg(width);
                break;
            }
        }
    }
}

// Tells whether a clerk can enter or choose something here now. Null, disabled, hidden and
// read-only widgets are not fields; grids and lists are, which lets the focus start on one.
bool IsField(const QWidget* widget)
{
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QAbstractItemView*>(widget);
}

// The control of the list that holds the widget (a field's inner line edit belongs to the field).
QWidget* OwningControl(QWidget* widget, const std::vector<TControl>& controls)
{
    // Climbing outside and searching the list inside makes the nearest listed ancestor win. A
    // widget with no listed ancestor is returned as it is, so the result is null only for null.
    for (QWidget* w = widget; w; w = w->parentWidget())
        for (const TControl& control : controls)
            if (control.Widget == w)
                return w;
    return widget;
}

bool IsClosingButton(const QWidget* widget)
{
    // Recognised by exact object name. A closing button named otherwise counts as an ordinary
    // button, and the Tab check does not notice passing it.
    static const QStringList names{QStringLiteral("btnOk"), QStringLiteral("btnCancela"),
                                   QStringLiteral("btnCancelar"), QStringLiteral("btnAjuda")};
    return qobject_cast<const QAbstractButton*>(widget) && names.contains(widget->objectName());
}

// Typing a character into the field changes it.
bool TakesTyping(QWidget& field)
{
    auto text = [&field]() -> QString {
        // The cursor position is part of the comparison because overwriting can leave the text
        // equal: in a masked field holding "1" with the cursor at 0, typing 1 turns "10" into
        // "11".
        if (auto* edit = qobject_cast<QLineEdit*>(&field))
            return edit->text() + QString::number(edit->cursorPosition());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(&field))
            return edit->toPlainText();
        if (auto* edit = qobject_cast<QTextEdit*>(&field))
            return edit->toPlainText();
        return QString();
    };
    // Combo boxes, spin boxes and grids are not tried; they count as taking typing.
    if (!qobject_cast<QLineEdit*>(&field) && !qobject_cast<QPlainTextEdit*>(&field) && !qobject_cast<QTextEdit*>(&field))
        return true;
    const QString before = text();
    QTest::keyClick(&field, Qt::Key_1);
    const bool changed = text() != before;
    QTest::keyClick(&field, Qt::Key_Backspace);
    return changed;
}

// Checks that the focus starts on a field that accepts a key, and that Tab does not leave fields
// until after the closing buttons.
void CheckFocus(QWidget& window, const std::vector<TControl>& controls, QStringList& faults)
{
    std::vector<QWidget*> fields;
    // Grids are left out, so a window with only a grid and buttons has no focus rule to meet.
    for (const TControl& control : controls)
        if (control.Leaf && IsField(control.Widget) && control.Widget->focusPolicy() != Qt::NoFocus
            && !qobject_cast<QAbstractItemView*>(control.Widget))
            fields.push_back(control.Widget);
    if (fields.empty())
        return;
    QWidget* focused = window.focusWidget();
    // The focus may sit on an inner widget, such as the line edit of an editable combo box; the
    // field around it is what is judged and named.
    QWidget* first = focused ? OwningControl(focused, controls) : nullptr;
    if (!first || !IsField(first)) {
        faults << QStringLiteral("focus starts on %1, not on a field").arg(first ? Name(first) : QStringLiteral("nothing"));
        return;
    }
    // The key goes to the widget that really has the focus, not to the control owning it.
    if (!TakesTyping(*focused))
        faults << QStringLiteral("%1 has the focus but does not take typing").arg(Name(first));

    // Tab runs through the fields in reading order from the first one, then the buttons; after
    // Ok and Cancela it may only come back to fields above or left of the first.
    const QPoint start = first->mapTo(&window, QPoint(0, 0));
    bool pastClosing = false;
    QWidget* current = focused;
    // The focus chain is a ring, so the walk normally ends back at the start; the bound of 200
    // steps ends it in any case.
    for (int step = 0; step < 200; ++step) {
        current = current->nextInFocusChain();
        if (!current || current == focused || OwningControl(current, controls) == first)
            break;
        if (!current->isVisible() || !current->isEnabled() || !(current->focusPolicy() & Qt::TabFocus)
            || !IsAncestor(&window, current))
            continue;
        QWidget* control = OwningControl(current, controls);
        if (IsClosingButton(control)) {
            pastClosing = true;
            continue;
        }
        const QPoint at = control->mapTo(&window, QPoint(0, 0));
        // Tops within 4 px count as one row. With the first field at (100, 50), a field at (20,
        // 52) is left of it in the same row and may follow Ok; one at (20, 60) is below it and may
        // not.
        const bool beforeFirst = at.y() < start.y() - 4 || (std::abs(at.y() - start.y()) <= 4 && at.x() < start.x());
        if (pastClosing && IsField(control) && !qobject_cast<QAbstractItemView*>(control) && !beforeFirst) {
            faults << QStringLiteral("Tab reaches %1 only after Ok/Cancela").arg(Name(control));
            break;
        }
    }
}

// A control a clerk reads or uses holds nothing drawn over it; frames, bands and pictures may.
bool HoldsNothing(const TControl& outer)
{
    // Decides whether a leaf lying wholly inside this one is a fault. A label with text says yes;
    // an empty label or a picture may serve as background.
    if (!IsControl(outer.Widget))
        return false;
    if (auto* label = qobject_cast<QLabel*>(outer.Widget))
        return !label->text().isEmpty() && label->pixmap().isNull();
    return true;
}

// A field a clerk types or chooses in is at least one line of its text high.
void CheckHeight(const TControl& control, QStringList& faults)
{
    QWidget* widget = control.Widget;
    if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget)
        && !qobject_cast<QAbstractSpinBox*>(widget))
        return;
    // The extra 2 px leave room for the frame: a 15 px line needs a field 17 px high.
    const int line = QFontMetrics(widget->font()).height();
    if (widget->height() < line + 2)
        faults << QStringLiteral("%1: %2 px high, its text needs %3").arg(Name(widget)).arg(widget->height()).arg(line + 2);
}

}  // namespace

// Returns the faults of the window as it stands now: the open tab pages and the present scroll
// positions. A widget embedded in another skips the size limits, which apply to windows only.
QStringList ScreenFaults(QWidget& window)
{
    QStringList faults;
    // Every window opens on a 1366x768 screen less its task bar and is usable at 1024x768.
    if (window.isWindow() && !window.isMaximized()) {
        if (window.width() > kLargestWindow.width() || window.height() > kLargestWindow.height())
            faults << QStringLiteral("the window is %1x%2, larger than the screen (%3x%4)")
                          .arg(window.width())
                          .arg(window.height())
                          .arg(kLargestWindow.width())
                          .arg(kLargestWindow.height());
        const QSize least = window.minimumSize();
        if (least.width() > kSmallestScreen.width() || least.height() > kSmallestScreen.height())
            faults << QStringLiteral("the window cannot be made smaller than %1x%2").arg(least.width()).arg(least.height());
    }
    std::vector<TControl> controls;
    Collect(window, window, controls);
    const QRect inside = window.rect();

    for (const TControl& control : controls) {
        QWidget* widget = control.Widget;
        // Each control gets at most one of these two faults. The parent test compares geometry and
        // rect, both in the parent's coordinates, and is skipped for direct children, which the
        // first test covers.
        if (!inside.contains(control.Rect))
            faults << QStringLiteral("%1 lies outside the window").arg(Name(widget));
        else if (QWidget* parent = widget->parentWidget(); parent != &window && !parent->rect().contains(widget->geometry()))
            faults << QStringLiteral("%1 lies outside %2").arg(Name(widget), Name(parent));
        if (control.Leaf) {
            CheckText(control, faults);
            CheckHeight(control, faults);
            if (auto* view = qobject_cast<QAbstractItemView*>(widget))
                CheckGrid(*view, faults);
        }
    }

    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const TControl& a = controls[i];
            const TControl& b = controls[j];
            // Each pair comes up once. A container and its contents may share space, and
            // rectangles that only touch do not intersect.
            if (IsAncestor(a.Widget, b.Widget) || IsAncestor(b.Widget, a.Widget) || !a.Rect.intersects(b.Rect))
                continue;
            // Crossing edges are a fault even between panels. Full containment is one only between
            // two leaves whose outer one may hold nothing; with equal rectangles, the first counts
            // as the outer.
            if (!a.Rect.contains(b.Rect) && !b.Rect.contains(a.Rect))
                faults << QStringLiteral("%1 overlaps %2").arg(Name(a.Widget), Name(b.Widget));
            else if (a.Leaf && b.Leaf && HoldsNothing(a.Rect.contains(b.Rect) ? a : b))
                // Only a panel holds controls: a control lying in another hides one of the two.
                faults << QStringLiteral("%1 lies inside %2")
                              .arg(Name(a.Rect.contains(b.Rect) ? b.Widget : a.Widget),
                                   Name(a.Rect.contains(b.Rect) ? a.Widget : b.Widget));
        }

    // A control is reachable with the mouse: at its centre lies itself or something drawn inside it.
    for (const TControl& control : controls) {
        // childAt looks through widgets that are transparent to the mouse, so they could not be
        // found at their own centre.
        if (!control.Leaf || control.Widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        QWidget* hit = window.childAt(control.Rect.center());
        QWidget* owner = hit ? OwningControl(hit, controls) : nullptr;
        if (!owner || IsAncestor(control.Widget, owner))
            continue;
        const QRect ownerRect(owner->mapTo(&window, QPoint(0, 0)), owner->size());
        // Something lying wholly inside the control is left to the pair check above; here only a
        // cover reaching beyond its edges counts.
        if (!control.Rect.contains(ownerRect))
            faults << QStringLiteral("%1 is covered by %2").arg(Name(control.Widget), Name(owner));
    }

    // Comes after the measuring because it sends keys, which can change a field's text and with it
    // what the window shows.
    CheckFocus(window, controls, faults);
    faults.removeDuplicates();
    return faults;
}

// Compares in screen coordinates, since the hint and the results may belong to different windows.
// If either is hidden, nothing can be covered.
QStringList HintFaults(const QWidget& hint, const QWidget& results)
{
    if (!hint.isVisible() || !results.isVisible())
        return {};
    const QRect shown(hint.mapToGlobal(QPoint(0, 0)), hint.size());
    const QRect read(results.mapToGlobal(QPoint(0, 0)), results.size());
    if (!shown.intersects(read))
        return {};
    return {QStringLiteral("the hint covers %1").arg(Name(&results))};
}

// Returns a fault only when no dialog appears; what the walk finds inside the dialog, it has to
// record itself.
QStringList ModalScreenFaults(TScriptedModalSeam& seam, const std::function<void()>& open,
                              const std::function<void(QDialog&)>& walk)
{
    bool shown = false;
    // Counted before opening, so that only a message raised by this attempt is quoted as the
    // explanation.
    const auto messages = seam.Messages().size();
    // Queued before the call to open, because the dialog is answered while open is still running.
    seam.ReplyDialog([&](QDialog& dialog) {
        shown = true;
        QCoreApplication::processEvents();
        walk(dialog);
    });
    open();
    if (shown)
        return {};
    // The queued reply also holds references to this function's locals, which end when it returns.
    seam.DropReplies();  // the reply meant for the dialog must not answer the next one
    return {QStringLiteral("the dialog does not open")
            + (seam.Messages().size() > messages
                   ? QStringLiteral(" (shows \"%1\")").arg(seam.Messages().back().Text)
                   : QString())};
}
