#pragma once

#include <QDateTime>
#include <QLineEdit>
#include <functional>

#include "core/config/CodProdutoEdit.h"

enum TEditType { esGeneral, esInteger, esFloat, esCurrency, esPercentage, esDateTime, esBarCode };

enum TFilterEditOption { foAlpha = 1, foNumeric = 2, foChar = 4, foCaptalizeFirst = 8 };
using TFilterEditOptions = int;  // a set of TFilterEditOption

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight, poTop, poLeft, poBottom };

// The edit control of every data-entry form: free text, integers, decimals, money, percentages,
// dates and barcodes. It filters the typed keys by its style, shows a plain editing form of the
// value while focused and a formatted display form otherwise, and reads the text back as numbers
// and dates in the shop's formats.
class TkwCustomEdit : public QLineEdit, public ICodProdutoEdit {
    Q_OBJECT
public:
    explicit TkwCustomEdit(QWidget* parent = nullptr);

    // A product-code edit as the parameters set it up (TConfig::SetupCodProdutoEdit).
    void SetCodigoTexto() override;
    void SetCodigoNumerico(int digitos) override;
    void SetTamanhoMaximo(int tamanho) override { setMaxLength(tamanho); }

    TEditType EditStyle() const { return editStyle_; }
    void SetEditStyle(TEditType style);
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int places);  // 0 to 18
    bool DisplaySymbol() const { return displaySymbol_; }
    void SetDisplaySymbol(bool value);
    QString AcceptChars() const { return acceptChars_; }
    void SetAcceptChars(const QString& chars) { acceptChars_ = chars; }
    TFilterEditOptions Options() const { return options_; }
    void SetOptions(TFilterEditOptions options) { options_ = options; }
    bool ActiveFocus() const { return activeFocus_; }
    void SetActiveFocus(bool value) { activeFocus_ = value; }
    QString DateFormat() const { return dateFormat_; }
    void SetDateFormat(const QString& format) { dateFormat_ = format; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }

    double GetAsFloat() const;
    void SetAsFloat(double value);
    qint64 GetAsInteger() const;
    void SetAsInteger(qint64 value);
    QDateTime GetAsDateTime() const;  // EConvertError for a text that is no date
    void SetAsDateTime(const QDateTime& value);
    bool IsEmpty() const;
    double TextToFloat(const QString& text) const;

    void UpdateText();

    // Runs after the style's filter and before Enter is dropped; clearing the character drops the key.
    std::function<void(TkwCustomEdit&, QChar&)> OnKeyPress;

signals:
    // Entering and leaving, after the control's own work (the field link writes on leaving).
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowEditText();
    void ShowDisplayText();
    bool IsNumericStyle() const;
    bool FilterNumericKey(QChar key) const;
    bool FilterGeneralKey(QChar key) const;
    QString TextAfterKey(QChar key, bool backspace) const;
    void Leave();

    TEditType editStyle_ = esGeneral;
    int decimalPlaces_ = 0;
    bool displaySymbol_ = true;
    QString acceptChars_;
    TFilterEditOptions options_ = foAlpha | foNumeric | foChar;
    bool activeFocus_ = true;
    QString dateFormat_;
    bool autoSelect_ = true;
    bool leaving_ = false;
};

// The edit as the forms place it. Edits of one parent with the same non-zero GroupIndex share
// font, colours and frame.
class TkwEdit : public TkwCustomEdit {
    Q_OBJECT
public:
    explicit TkwEdit(QWidget* parent = nullptr) : TkwCustomEdit(parent) {}

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    TLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TLabelPosition position) { labelPosition_ = position; }  // no effect

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShareLook();
    int groupIndex_ = 0;
    TLabelPosition labelPosition_ = lpAbove;
};

// The numeric edit: esFloat with two decimals.
class TNumEdit : public TkwCustomEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);
    int Decimals() const { return DecimalPlaces(); }
    void SetDecimals(int decimals) { SetDecimalPlaces(decimals); }
};
