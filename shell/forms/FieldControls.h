#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "shell/controls/FieldDataLink.h"

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class TDataSource;
class TkwCustomEdit;

// Memo, check box and radio group bound to one field of the form's record: they show the field,
// put the record into edit when the clerk changes them and write their value before a post.
class TFieldControlLink : public QObject {
    Q_OBJECT
public:
    // The memo writes its text when left or when the record posts.
    static TFieldControlLink* Memo(QPlainTextEdit* memo, TDataSource* source, const QString& field);
    // Ticked stores `checked`, unticked `unchecked`.
    static TFieldControlLink* Check(QCheckBox* box, TDataSource* source, const QString& field,
                                    const QString& checked = QStringLiteral("T"),
                                    const QString& unchecked = QStringLiteral("F"));
    // The n-th button stores the n-th value; a value of no button leaves every button off.
    static TFieldControlLink* Radio(QButtonGroup* group, TDataSource* source, const QString& field,
                                    const QStringList& values);

    TFieldDataLink& DataLink() { return link_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFieldControlLink(QObject* parent, TDataSource* source, const QString& field);
    void Changed();

    TFieldDataLink link_;
    bool showing_ = false;
};

// Edits that turn what is typed to upper case (names, plates, codes of the registers).
void UpperCaseEdit(TkwCustomEdit* edit, int maxLength = 0);
