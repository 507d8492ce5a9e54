/*
 * Lets the user choose a period through two date edits, which hold the only copy of the start and
 * end. Typing, arrow keys, the range dialog, the month buttons and the preset list all end up
 * changing those edits. Every text change reaches DateEdited(), which drops the chosen preset
 * unless the preset itself is being applied. GetPresetPeriod() is separate from the widget and
 * works from the day it is given, and an empty edit is reported as a null value.
 */
#include "shell/controls/frPeriodo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/DlgGetData.h"
#include "shell/controls/GuardedCall.h"

namespace {

QDateTime StartOfDay(const QDate& day) { return QDateTime(day, QTime(0, 0)); }
// The last millisecond of the day, so that a period ending here takes in times during its last
// day.
QDateTime EndOfDay(const QDate& day) { return QDateTime(day, QTime(23, 59, 59, 999)); }
QDate FirstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }
QDate LastOfMonth(const QDate& day) { return QDate(day.year(), day.month(), day.daysInMonth()); }

// The order is tied to the case numbers in GetPresetPeriod(), because the combo box index is
// passed there unchanged. A new or moved entry needs the same change in both places.
const char* const kPresets[] = {
    "Hoje",
    "Este Mês",
    "Próximo Mês",
    "Próximos 15 dias",
    "Desde o início do mês até agora",
    "Mês Anterior",
    "De agora até o final do mês",
    "Ultimos 15 dias",
    "Desde o início do ano até agora",
    "De agora até o final do ano",
};

const char kDateHint[] =
    "Use as setas(Up / Down) ou (Page Up / Page Down) do teclado para modificar a data. ";

QToolButton* FlatButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Computes preset `index` relative to `today`; an unknown index, such as the -1 of an empty
// selection, returns false and leaves start and end untouched. Presets closing with a month or
// year end at 23:59:59.999, the others at midnight opening their last day.
bool GetPresetPeriod(int index, const QDate& today, QDateTime& start, QDateTime& end)
{
    // addMonths() shortens the day where needed: 31 January plus one month gives the last day of
    // February, never a day in March. The neighbouring month is therefore right for any day of
    // this one.
    const QDate nextMonth = today.addMonths(1);
    const QDate lastMonth = today.addMonths(-1);
    switch (index) {
    case 0: start = StartOfDay(today); end = StartOfDay(today); break;
    case 1: start = StartOfDay(FirstOfMonth(today)); end = EndOfDay(LastOfMonth(today)); break;
    case 2: start = StartOfDay(FirstOfMonth(nextMonth)); end = EndOfDay(LastOfMonth(nextMonth)); break;
    case 3: start = StartOfDay(today); end = StartOfDay(today.addDays(15)); break;
    case 4: start = StartOfDay(FirstOfMonth(today)); end = StartOfDay(today); break;
    case 5: start = StartOfDay(FirstOfMonth(lastMonth)); end = EndOfDay(LastOfMonth(lastMonth)); break;
    case 6: start = StartOfDay(today); end = EndOfDay(LastOfMonth(today)); break;
    // Counting both ends this covers 16 calendar days: on the 20th it runs from the 5th to the
    // 20th.
    case 7: start = StartOfDay(today.addDays(-15)); end = StartOfDay(today); break;
    case 8: start = StartOfDay(QDate(today.year(), 1, 1)); end = StartOfDay(today); break;
    case 9: start = StartOfDay(today); end = EndOfDay(QDate(today.year(), 12, 31)); break;
    default: return false;
    }
    return true;
}

TfmePeriodo::TfmePeriodo(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fmePeriodo"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The range dialog is reached through a replaceable function, so a caller can put another
    // picker in its place; PickForStart() and PickForEnd() do nothing when it is empty.
    PickRange = [](QDate& first, QDate& last) { return PickDateRange(first, last); };

    Label21 = new QLabel(QStringLiteral("&Período:"), this);
    Label21->setObjectName(QStringLiteral("Label21"));
    auto makeDateEdit = [this](const char* name) {
        auto* edit = new TkwEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetEditStyle(esDateTime);
        edit->setToolTip(QString::fromUtf8(kDateHint));
        edit->setFixedWidth(80);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { DateEdited(); });
        return edit;
    };
    edtDataIni = makeDateEdit("edtDataIni");
    btnDlgGetData1 = FlatButton(this, "btnDlgGetData1", QStringLiteral("..."));
    edtDataFin = makeDateEdit("edtDataFin");
    btnDlgGetData2 = FlatButton(this, "btnDlgGetData2", QStringLiteral("..."));
    btnMesAnterior = FlatButton(this, "btnMesAnterior", QStringLiteral("<"));
    btnProxMes = FlatButton(this, "btnProxMes", QStringLiteral(">"));
    cboPeriodo = new QComboBox(this);
    cboPeriodo->setObjectName(QStringLiteral("cboPeriodo"));
    cboPeriodo->setMaxVisibleItems(10);
    for (const char* preset : kPresets)
        cboPeriodo->addItem(QString::fromUtf8(preset));
    // QComboBox selects the first item added to an empty list, so the selection is cleared to
    // avoid showing a preset nobody chose.
    cboPeriodo->setCurrentIndex(-1);
    Label21->setBuddy(edtDataIni);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QWidget* w : std::initializer_list<QWidget*>{Label21, edtDataIni, btnDlgGetData1, edtDataFin, btnDlgGetData2,
                                                      btnMesAnterior, btnProxMes, cboPeriodo})
        row->addWidget(w);
    row->addStretch();

    connect(btnMesAnterior, &QToolButton::clicked, this, &TfmePeriodo::btnMesAnteriorClick);
    connect(btnProxMes, &QToolButton::clicked, this, &TfmePeriodo::btnProxMesClick);
    // activated fires for the user's choice only, so the setCurrentIndex(-1) in DateEdited() does
    // not come back here as a new preset.
    connect(cboPeriodo, &QComboBox::activated, this, &TfmePeriodo::cboPeriodoChange);
    connect(btnDlgGetData1, &QToolButton::clicked, this, [this] { GuardedCall([this] { PickForStart(); }); });
    connect(btnDlgGetData2, &QToolButton::clicked, this, [this] { GuardedCall([this] { PickForEnd(); }); });
    // This has to come last: setting the dates can emit textChanged, and DateEdited() then uses
    // cboPeriodo, which must already exist.
    Reset();
}

void TfmePeriodo::Reset()
{
    SetDataIni(StartOfDay(Today()));
    SetDataFin(StartOfDay(Today()));
}

QVariant TfmePeriodo::GetDataIni() const
{
    // Null keeps an empty start distinct from a real date, so callers can tell that no limit was
    // entered.
    return edtDataIni->IsEmpty() ? VarNull() : QVariant(edtDataIni->GetAsDateTime());
}

QVariant TfmePeriodo::GetDataFin() const
{
    return edtDataFin->IsEmpty() ? VarNull() : QVariant(edtDataFin->GetAsDateTime());
}

void TfmePeriodo::SetDataIni(const QVariant& value)
{
    if (VarIsClear(value))
        edtDataIni->clear();
    else
        edtDataIni->SetAsDateTime(value.toDateTime());
}

void TfmePeriodo::SetDataFin(const QVariant& value)
{
    if (VarIsClear(value))
        edtDataFin->clear();
    else
        edtDataFin->SetAsDateTime(value.toDateTime());
}

QString TfmePeriodo::GetDescricao() const
{
    return QStringLiteral("Período de %1 a %2")
        .arg(DateToStr(edtDataIni->GetAsDateTime().date()), DateToStr(edtDataFin->GetAsDateTime().date()));
}

void TfmePeriodo::cboPeriodoChange()
{
    QDateTime start;
    QDateTime end;
    if (!GetPresetPeriod(cboPeriodo->currentIndex(), Today(), start, end))
        return;
    // Setting the dates below changes the edits' text; without the flag DateEdited() would at once
    // clear the preset just chosen.
    applyingPreset_ = true;
    // The destructor resets the flag on every way out, including an exception from a setter; a
    // flag left on would stop later edits from clearing the preset.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{applyingPreset_};
    SetDataIni(start);
    SetDataFin(end);
}

void TfmePeriodo::DateEdited()
{
    if (!applyingPreset_)
        cboPeriodo->setCurrentIndex(-1);
}

void TfmePeriodo::btnMesAnteriorClick()
{
    GuardedCall([this] { StepMonth(-1); });
}

void TfmePeriodo::btnProxMesClick()
{
    GuardedCall([this] { StepMonth(1); });
}

void TfmePeriodo::StepMonth(int months)
{
    // Only the start date counts; the old end is ignored. From 15 March to 20 April, one step
    // forward gives 1 April to 30 April, and one step back gives 1 to 28 or 29 February.
    const QDate month = FirstOfMonth(edtDataIni->GetAsDateTime().date()).addMonths(months);
    SetDataIni(StartOfDay(month));
    SetDataFin(EndOfDay(LastOfMonth(month)));
}

void TfmePeriodo::StepDays(TkwEdit* edit, int days)
{
    // Moves the one edit and leaves the other as it is; the text change also clears any chosen
    // preset.
    edit->SetAsDateTime(edit->GetAsDateTime().addDays(days));
}

void TfmePeriodo::PickForStart()
{
    QDate first;
    QDate last;
    if (!PickRange || !PickRange(first, last))
        return;
    SetDataIni(StartOfDay(first));
    // A single picked day changes the start alone, while a real range sets both ends: picking the
    // 5th keeps the old end, picking the 5th to the 9th replaces it. A cancelled pick changes
    // nothing.
    if (last != first)
        SetDataFin(StartOfDay(last));
}

void TfmePeriodo::PickForEnd()
{
    QDate first;
    QDate last;
    if (!PickRange || !PickRange(first, last))
        return;
    // The mirror of PickForStart(): a single day moves the end alone and keeps the existing start.
    if (first != last)
        SetDataIni(StartOfDay(first));
    SetDataFin(StartOfDay(last));
}

bool TfmePeriodo::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the two date edits are of interest, and this check is also what makes
    // the cast to TkwEdit below valid.
    if (event->type() != QEvent::KeyPress || (watched != edtDataIni && watched != edtDataFin))
        return QFrame::eventFilter(watched, event);
    int days = 0;
    // Up moves to a later date and Down to an earlier one, by one day, or by ten with the page
    // keys. Modifiers are not looked at, so Shift+Up steps a day as well.
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up: days = 1; break;
    case Qt::Key_Down: days = -1; break;
    case Qt::Key_PageUp: days = 10; break;
    case Qt::Key_PageDown: days = -10; break;
    default: return QFrame::eventFilter(watched, event);
    }
    auto* edit = static_cast<TkwEdit*>(watched);
    GuardedCall([this, edit, days] { StepDays(edit, days); });
    // Returning true keeps the key from the edit, so it does not also act on the text or cursor
    // there.
    return true;
}
