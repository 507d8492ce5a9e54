// The key filters of the register forms.

#include <QApplication>

#include "platform/rtl/SysUtils.h"
#include "shell/forms/fmToolBarForm.h"

namespace {

// Codes 0 to 31 pass every filter here that calls Accept, so Backspace (8) and Enter (13) keep
// working. Space (32) is not among them.
bool IsControl(QChar key)
{
    return key.unicode() < 32;
}

bool IsDigit(QChar key)
{
    return key >= u'0' && key <= u'9';
}

// Plain A to Z only: an accented capital such as É fails this test though isLetterOrNumber would
// take it.
bool IsUpperAscii(QChar key)
{
    return key >= u'A' && key <= u'Z';
}

// Refuses a key by nulling it in place through the caller's reference, with a beep; an accepted
// key is left as it is.
void Accept(QChar& key, bool accepted)
{
    if (accepted)
        return;
    key = QChar();
    QApplication::beep();
}

// The limit is 32 and not 31, so names may hold spaces.
bool IsNameCharacter(QChar key)
{
    return key.isLetterOrNumber() || key.unicode() <= 32 || QStringLiteral("\"&',-./").contains(key);
}

}  // namespace

void TfrmToolBarForm::SomenteNumerosKeyPress(TkwCustomEdit&, QChar& key)
{
    Accept(key, IsControl(key) || IsDigit(key));
}

void TfrmToolBarForm::FoneKeyPress(TkwCustomEdit&, QChar& key)
{
    Accept(key, IsControl(key) || IsDigit(key) || QStringLiteral("()-/").contains(key));
}

void TfrmToolBarForm::DataKeyPress(TkwCustomEdit&, QChar& key)
{
    Accept(key, IsControl(key) || IsDigit(key) || key == FormatSettings().DateSeparator);
}

void TfrmToolBarForm::PercentualKeyPress(TkwCustomEdit&, QChar& key)
{
    // Replaced before the test: with "." for thousands and "," for decimals, a typed "." arrives
    // as "," and is accepted.
    if (key == FormatSettings().ThousandSeparator)
        key = FormatSettings().DecimalSeparator;
    Accept(key, IsControl(key) || IsDigit(key) || key == FormatSettings().DecimalSeparator);
}

void TfrmToolBarForm::PalavraKeyPress(TkwCustomEdit&, QChar& key)
{
    Accept(key, IsControl(key) || key.isLetterOrNumber());
}

void TfrmToolBarForm::AlfanumericoKeyPress(TkwCustomEdit& sender, QChar& key)
{
    PalavraKeyPress(sender, key);
}

void TfrmToolBarForm::ReferenciaKeyPress(TkwCustomEdit&, QChar& key)
{
    // Must precede the test, which knows capitals only: "a" becomes "A" and passes.
    key = key.toUpper();
    Accept(key, key.unicode() <= 32 || IsDigit(key) || IsUpperAscii(key) || QStringLiteral("-./@").contains(key));
}

void TfrmToolBarForm::LocalizacaoKeyPress(TkwCustomEdit&, QChar& key)
{
    key = key.toUpper();
    Accept(key, IsControl(key) || IsDigit(key) || IsUpperAscii(key) || QStringLiteral("-./").contains(key));
}

void TfrmToolBarForm::NomesKeyPress(TkwCustomEdit&, QChar& key)
{
    Accept(key, IsNameCharacter(key));
}

void TfrmToolBarForm::NomesMaiusculosKeyPress(TkwCustomEdit&, QChar& key)
{
    key = key.toUpper();
    Accept(key, IsNameCharacter(key));
}

void TfrmToolBarForm::ObservacaoKeyPress(TkwCustomEdit&, QChar& key)
{
    // Changes case only; no key is refused here.
    key = key.toUpper();
}
