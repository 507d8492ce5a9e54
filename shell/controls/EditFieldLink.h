#pragma once

#include <QObject>

#include "shell/controls/FieldDataLink.h"

class TDataSource;
class TkwCustomEdit;

// Makes a TkwCustomEdit data-aware: it shows the field of the current row in the edit's style,
// puts the data set into edit state when the user types, writes the value when the user leaves
// the edit (or the data set posts), and Esc shows the field's value again.
class TEditFieldLink : public QObject {
    Q_OBJECT
public:
    explicit TEditFieldLink(TkwCustomEdit* edit);

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { dataLink_.SetDataSource(source); }
    QString DataField() const { return dataLink_.FieldName(); }
    void SetDataField(const QString& name) { dataLink_.SetFieldName(name); }
    TFieldDataLink& DataLink() { return dataLink_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowField();
    void WriteField();
    void Exited();

    TkwCustomEdit* edit_;
    TFieldDataLink dataLink_;
};
