/*
 * Implements a line edit that holds its value only as text and converts it to a number or date on
 * demand. A typed key passes through keyPressEvent, the filter of the style and the OnKeyPress
 * hook before QLineEdit gets it. Gaining focus rewrites a number in a plain editing form; losing
 * it runs Leave, which checks dates, applies the display form and then emits exited. The value
 * setters end in UpdateText, which picks one of the two forms. Both forms are parsed back by
 * TextToFloat, so a new number format must stay readable there.
 */
#include "shell/controls/CustomEdit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/tasks/ApplicationErrorBox.h"
#include "core/text/kwFunc.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CachedPanelStyle.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwDialogs.h"

namespace {

QChar DecimalSeparator() { return FormatSettings().DecimalSeparator; }

// "#...#0." followed by `decimals` optional places: no thousands separator, no trailing zeros.
QString OptionalDecimalsPattern(int integerHashes, int decimals)
{
    return QString(integerHashes, u'#') + QStringLiteral("0.") + QString(decimals, u'#');
}

// The station's currency form: "R$ 1.234,50", "-R$ 1.234,50".
QString CurrencyText(double value, int decimals)
{
    const QString number = Format(QStringLiteral("%.*n"), {decimals, std::fabs(value)});
    const QString text = FormatSettings().CurrencyString + u' ' + number;
    // The sign depends on the rounded digits: -0.001 with two decimals gives "0,00", which has no
    // digit from 1 to 9 and so gets no minus.
    const bool negative = value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? u'-' + text : text;
}

bool IsControl(QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7f; }

// A display format with hours, minutes or seconds ("dd/mm/yyyy hh:nn", "c", "t"); a date alone has none.
bool ShowsTime(const QString& format)
{
    // The letter m is left out because it also stands for the month; minutes are recognised by n.
    static const QRegularExpression time(QStringLiteral("[hnstcz]"), QRegularExpression::CaseInsensitiveOption);
    return format.contains(time);
}

}  // namespace

// The date format is copied at construction, so a later change in FormatSettings does not reach an
// existing edit.
TkwCustomEdit::TkwCustomEdit(QWidget* parent) : QLineEdit(parent), dateFormat_(FormatSettings().ShortDateFormat)
{
    // The panel is painted again at every key typed: drawn once per look and kept.
    setStyle(TCachedPanelStyle::Shared());
}

bool TkwCustomEdit::IsNumericStyle() const
{
    return editStyle_ == esInteger || editStyle_ == esFloat || editStyle_ == esCurrency
        || editStyle_ == esPercentage;
}

void TkwCustomEdit::SetCodigoTexto()
{
    SetDecimalPlaces(0);
    SetEditStyle(esGeneral);
    SetOptions(foAlpha | foNumeric | foChar);
}

void TkwCustomEdit::SetCodigoNumerico(int digitos)
{
    // The digits are also the width the code is shown zero-padded to ("2" reads as "000002").
    SetEditStyle(esInteger);
    SetDecimalPlaces(digitos);
    SetOptions(foNumeric);
    setMaxLength(digitos);
}

void TkwCustomEdit::SetEditStyle(TEditType style)
{
    if (style == editStyle_)
        return;
    editStyle_ = style;
    if (style == esFloat || style == esCurrency)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Money gets two decimals unless places were set before. For a currency edit without decimals,
    // call SetDecimalPlaces(0) after this.
    if (style == esCurrency && decimalPlaces_ == 0)
        decimalPlaces_ = 2;
    if (style == esDateTime) {
        QDateTime date;
        // Text that is no date stays as it is; only Leave rejects it.
        if (TryStrToDateTime(text(), date))
            setText(FormatDateTime(dateFormat_, date));
    }
    UpdateText();
}

void TkwCustomEdit::SetDecimalPlaces(int places)
{
    decimalPlaces_ = std::clamp(places, 0, 18);
    UpdateText();
}

void TkwCustomEdit::SetDisplaySymbol(bool value)
{
    displaySymbol_ = value;
    UpdateText();
}

// ---------------------------------------------------------------- values

double TkwCustomEdit::TextToFloat(const QString& text) const
{
    // A minus anywhere or a pair of brackets makes the number negative, so "(12,50)" and "-R$
    // 12,50" both read as -12.5.
    const bool negative = (text.contains(u'(') && text.contains(u')')) || text.contains(u'-');
    const QChar separator = DecimalSeparator();
    const int allowed = editStyle_ == esInteger ? 0 : 1;
    int separators = 0;
    QString digits;
    // Anything but digits and the decimal separator is skipped, which removes currency signs and
    // thousands marks: with a decimal comma, "R$ 1.234,50" becomes "1234,50". An integer allows no
    // separator, so "12,7" stops at 12.
    for (QChar ch : text) {
        if (ch == separator) {
            if (++separators > allowed)
                break;  // a separator beyond the allowance ends the number
            digits += ch;
        } else if (ch >= u'0' && ch <= u'9') {
            digits += ch;
        }
    }
    digits = digits.trimmed();
    if (negative)
        digits.prepend(u'-');
    // No digits count as 0; callers that must tell an empty box from a zero use IsEmpty.
    if (digits.isEmpty() || digits == QStringLiteral("-"))
        return 0;
    double value = 0;
    return TryStrToFloat(digits, value) ? value : 0;
}

double TkwCustomEdit::GetAsFloat() const
{
    const double value = TextToFloat(text());
    // A percentage is read as a fraction: the text "12,5%" gives 0.125.
    return editStyle_ == esPercentage ? value / 100 : value;
}

void TkwCustomEdit::SetAsFloat(double value)
{
    // Takes a percentage as the typed number, unlike GetAsFloat: 12.5 is set and 0.125 is read
    // back. Digits beyond decimalPlaces_ are lost here, since the text is the only store.
    setText(FormatFloat(OptionalDecimalsPattern(15, decimalPlaces_), value));
    UpdateText();
}

qint64 TkwCustomEdit::GetAsInteger() const
{
    // Cuts toward zero without rounding, so -2.7 gives -2.
    return static_cast<qint64>(std::trunc(GetAsFloat()));
}

void TkwCustomEdit::SetAsInteger(qint64 value)
{
    setText(QString::number(value));
    UpdateText();
}

QDateTime TkwCustomEdit::GetAsDateTime() const
{
    QDateTime value;
    if (TryStrToDateTime(text(), value))
        return value;
    // A box that shows only the date speaks of a date to the clerk.
    if (!ShowsTime(dateFormat_))
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text()));
    // Reached only when the first parse failed and the format shows a time; the second call is
    // there for the error StrToDateTime raises itself.
    return StrToDateTime(text());
}

void TkwCustomEdit::SetAsDateTime(const QDateTime& value)
{
    setText(FormatDateTime(dateFormat_, value));
    UpdateText();
}

bool TkwCustomEdit::IsEmpty() const
{
    return text().trimmed().isEmpty();
}

// ---------------------------------------------------------------- editing and display forms

void TkwCustomEdit::UpdateText()
{
    // With activeFocus_ off, the display form stays even while the box has the focus.
    if (hasFocus() && activeFocus_)
        ShowEditText();
    else
        ShowDisplayText();
}

void TkwCustomEdit::ShowEditText()
{
    if (!(activeFocus_ && hasFocus())) {
        ShowDisplayText();
        return;
    }
    const double value = GetAsFloat();
    switch (editStyle_) {
    case esInteger:
        setText(QString::number(static_cast<qint64>(std::trunc(value))));
        break;
    case esFloat:
        setText(FloatToStr(value));
        break;
    case esCurrency:
        setText(Format(QStringLiteral("%.*f"), {decimalPlaces_, value}));
        break;
    case esPercentage:
        // GetAsFloat has divided by 100, so the factor brings back the typed number: 0.125 with
        // one decimal shows as "12,5".
        setText(Format(QStringLiteral("%.*f"), {decimalPlaces_, value * 100}));
        break;
    default:
        break;
    }
    if (autoSelect_ && hasFocus())
        selectAll();
}

void TkwCustomEdit::ShowDisplayText()
{
    if (text().isEmpty())
        return;  // no value: nothing to format
    const double value = GetAsFloat();
    switch (editStyle_) {
    case esDateTime: {
        QDateTime date;
        if (TryStrToDateTime(text(), date))
            setText(FormatDateTime(dateFormat_, date));
        break;
    }
    case esInteger:
        // For an integer the precision is the least number of digits, so decimalPlaces_ acts as a
        // width here and 0 adds no padding.
        setText(Format(QStringLiteral("%.*d"), {decimalPlaces_, static_cast<qint64>(std::trunc(value))}));
        break;
    case esFloat:
        setText(FormatFloat(OptionalDecimalsPattern(17, decimalPlaces_), value));
        break;
    case esCurrency:
        setText(displaySymbol_ ? CurrencyText(value, decimalPlaces_)
                               : Format(QStringLiteral("%.*n"), {decimalPlaces_, value}));
        break;
    case esPercentage: {
        const QString number = Format(QStringLiteral("%.*f"), {decimalPlaces_, value * 100});
        setText(displaySymbol_ ? number + u'%' : number);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- keys

QString TkwCustomEdit::TextAfterKey(QChar key, bool backspace) const
{
    QString result = text();
    int caret = cursorPosition();
    // A typed key replaces the selection, so the selected text is taken out first and the key goes
    // in where it began.
    if (hasSelectedText()) {
        caret = selectionStart();
        result.remove(caret, selectedText().size());
    } else if (backspace) {
        if (caret > 0)
            result.remove(caret - 1, 1);
        return result;
    }
    if (!backspace)
        result.insert(caret, key);
    return result;
}

bool TkwCustomEdit::FilterNumericKey(QChar key) const
{
    const QChar separator = DecimalSeparator();
    QString accepted = QStringLiteral("0123456789-()");
    if (editStyle_ == esFloat)
        accepted += separator;
    else if (editStyle_ == esCurrency)
        accepted += QString(separator) + FormatSettings().CurrencyString.left(1);
    else if (editStyle_ == esPercentage)
        accepted += QString(separator) + u'%';
    if (key == u'\b' || IsControl(key))
        return true;
    // Without a separator in the text there are no decimals to count, so the character set alone
    // decides.
    if (!text().contains(separator))
        return accepted.contains(key);
    if (!accepted.contains(key) || key == separator)
        return false;
    // Decimals are counted in the text as it would become. With two places, "12,50" refuses a 3 at
    // its end (three decimals) but takes it at the front, giving "312,50".
    const QString after = TextAfterKey(key, false);
    const int at = after.indexOf(separator);
    return at < 0 || after.size() - at - 1 <= decimalPlaces_;
}

bool TkwCustomEdit::FilterGeneralKey(QChar key) const
{
    // These characters pass whatever the options say, so a box can take digits plus one chosen
    // sign.
    if (acceptChars_.contains(key))
        return true;
    if (IsLetter(key))
        return options_ & foAlpha;
    if (key >= u'0' && key <= u'9')
        return options_ & foNumeric;
    return IsControl(key) || (options_ & foChar);
}

void TkwCustomEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterKey(*event) && (event->modifiers() & Qt::ControlModifier))
        return;  // Ctrl+Enter belongs to the dialog
    const QString typed = event->text();
    // Enter and Backspace are control characters too, but they go on to the filter and to
    // OnKeyPress.
    if (typed.size() != 1 || (IsControl(typed[0]) && !IsEnterKey(*event) && event->key() != Qt::Key_Backspace)) {
        QLineEdit::keyPressEvent(event);  // movement, Delete, clipboard shortcuts
        return;
    }
    QChar key = typed[0];
    const QChar separator = DecimalSeparator();
    const bool decimalStyle = editStyle_ == esFloat || editStyle_ == esCurrency || editStyle_ == esPercentage;
    if (decimalStyle) {
        // Either separator key types the decimal one: where the comma is decimal, a dot becomes a
        // comma.
        if (key == FormatSettings().ThousandSeparator)
            key = separator;
        const int at = text().indexOf(separator);
        // A second separator only moves the caret: in "12,50" it selects "50" with the caret at
        // position 3, and FilterNumericKey then drops the key. The next digit typed replaces the
        // old decimals.
        if (key == separator && at >= 0) {
            setSelection(text().size(), -(text().size() - at - 1));  // caret after the separator, decimals selected
        }
    }
    bool passes = true;
    switch (editStyle_) {
    case esInteger:
    case esFloat:
    case esCurrency:
    case esPercentage:
    case esBarCode:
        passes = FilterNumericKey(key);
        break;
    case esDateTime:
        passes = IsControl(key) || (key >= u'0' && key <= u'9') || key == FormatSettings().DateSeparator
            || key == FormatSettings().TimeSeparator;
        break;
    case esGeneral:
        passes = FilterGeneralKey(key);
        break;
    }
    if (!passes)
        return;
    if (OnKeyPress)
        OnKeyPress(*this, key);
    if (key.isNull())
        return;
    // Enter is dropped only after OnKeyPress has seen it, so a handler can act on it; a barcode
    // edit passes it on.
    if (key == u'\r' && editStyle_ != esBarCode)
        return;
    if (key == typed[0]) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // QLineEdit inserts the text of the event, so a changed character needs a new event. Its
    // accepted state is copied back because the sender looks at the original.
    QKeyEvent translated(event->type(), event->key(), event->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&translated);
    event->setAccepted(translated.isAccepted());
}

// ---------------------------------------------------------------- entering and leaving

namespace {

// Switching windows or opening a menu is not entering or leaving the control.
bool IsWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

void TkwCustomEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (IsWindowSwitch(event->reason()))
        return;
    ShowEditText();
    emit entered();
}

void TkwCustomEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!IsWindowSwitch(event->reason()) && !leaving_)
        Leave();
}

void TkwCustomEdit::Leave()
{
    // Leave can set the focus back and open a message box, and the focus changes that follow must
    // not start it again. The destructor clears the flag on every way out, including an exception.
    leaving_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{leaving_};

    if (!text().isEmpty() && (options_ & foCaptalizeFirst))
        setText(ProperCase(text()));
    const QChar dateSeparator = FormatSettings().DateSeparator;
    // A day typed alone gets the current month: "15" typed in March becomes "15/3" where the
    // separator is a slash.
    if (editStyle_ == esDateTime && !text().isEmpty() && !text().contains(dateSeparator))
        setText(text() + dateSeparator + QString::number(QDate::currentDate().month()));
    if (editStyle_ == esDateTime && !text().isEmpty()) {
        QDateTime date;
        if (!TryStrToDateTime(text(), date)) {
            // The early return skips exited, so whoever writes the value on that signal never
            // receives an invalid date.
            setFocus(Qt::OtherFocusReason);
            ShowError(QStringLiteral("Data inválida"));
            return;
        }
    }
    try {
        if (!text().isEmpty())
            ShowDisplayText();
    } catch (const Exception& e) {
        setFocus(Qt::OtherFocusReason);
        ApplicationShowException(e);
        return;
    }
    emit exited();
}

// ---------------------------------------------------------------- TkwEdit, TNumEdit

void TkwEdit::SetGroupIndex(int index)
{
    groupIndex_ = index;
    // The edit that joins sends its own look to the group, so the last one to join sets the look
    // for all.
    if (index != 0)
        ShareLook();
}

void TkwEdit::changeEvent(QEvent* event)
{
    TkwCustomEdit::changeEvent(event);
    // A change of frame alone does not come through here; the frame is copied along with the next
    // font or palette change.
    if (groupIndex_ != 0 && (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
        ShareLook();
}

void TkwEdit::ShareLook()
{
    // setFont and setPalette on the others raise their changeEvent, which would call ShareLook
    // again for each of them.
    static bool sharing = false;  // the copies must not send the look back
    if (sharing || !parentWidget())
        return;
    sharing = true;
    for (TkwEdit* other : parentWidget()->findChildren<TkwEdit*>(Qt::FindDirectChildrenOnly)) {
        if (other == this || other->groupIndex_ != groupIndex_)
            continue;
        other->setFont(font());
        other->setPalette(palette());
        other->setFrame(hasFrame());
    }
    sharing = false;
}

TNumEdit::TNumEdit(QWidget* parent) : TkwCustomEdit(parent)
{
    // Unlike esCurrency, esFloat brings no default decimals, so they are set separately.
    SetEditStyle(esFloat);
    SetDecimalPlaces(2);
}
