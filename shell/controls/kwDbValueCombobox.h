#pragma once

#include <QComboBox>
#include <QStringList>

#include "shell/controls/FieldDataLink.h"

class TDataSource;

enum TComboBoxStyle { csDropDown, csDropDownList };

// A combo box bound to one field that shows Items and stores Values: the n-th entry of Items
// stands for the n-th entry of Values ("Sim"/"Não" shown for "T"/"F" stored).
class TkwDbValueCombobox : public QComboBox {
    Q_OBJECT
public:
    explicit TkwDbValueCombobox(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { dataLink_.SetDataSource(source); }
    QString DataField() const { return dataLink_.FieldName(); }
    void SetDataField(const QString& name) { dataLink_.SetFieldName(name); }
    bool ReadOnly() const { return dataLink_.ReadOnly; }
    void SetReadOnly(bool value) { dataLink_.ReadOnly = value; }
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    QStringList Values() const { return values_; }
    void SetValues(const QStringList& values);

    TFieldDataLink& DataLink() { return dataLink_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showPopup() override;

private:
    void ShowField();
    void WriteField();
    void UserChanged();
    void UpdateReadOnly();

    TFieldDataLink dataLink_;
    TComboBoxStyle style_ = csDropDown;
    QStringList items_;
    QStringList values_;
    bool showing_ = false;
};
