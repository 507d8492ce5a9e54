#pragma once

#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <functional>

#include "core/text/Periodo.h"

class QComboBox;
class QLabel;
class QToolButton;
class TkwEdit;

// A preset period for `today`: rows 0 to 9 of the frame's list ("Hoje" ... "De agora até o final
// do ano"). A period ending on a month's or year's last day ends at 23:59:59.999. False outside 0..9.
bool GetPresetPeriod(int index, const QDate& today, QDateTime& start, QDateTime& end);

// The frame with which a dialog asks for a date period: two dates typed or picked on a calendar,
// stepped by whole months, or filled from ten presets. It serves the period as an IPeriodo; its
// lifetime is that of the form that holds it.
class TfmePeriodo : public QFrame, public IPeriodo {
    Q_OBJECT
public:
    explicit TfmePeriodo(QWidget* parent = nullptr);

    // The current day of the presets and of the first dates (the clock in production).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    // The range picker behind the "..." buttons (the calendar dialog in production).
    std::function<bool(QDate& first, QDate& last)> PickRange;

    QVariant GetDataIni() const;  // Null when blank; EConvertError when not a date
    void SetDataIni(const QVariant& value);
    QVariant GetDataFin() const;
    void SetDataFin(const QVariant& value);
    QString GetDescricao() const override;  // "Período de 01/03/2024 a 31/03/2024"

    QVariant GetInicio() const override { return GetDataIni(); }
    void SetInicio(const QVariant& value) override { SetDataIni(value); }
    QVariant GetFim() const override { return GetDataFin(); }
    void SetFim(const QVariant& value) override { SetDataFin(value); }

    // Sets both dates to today (the frame does it once it is built).
    void Reset();

    QLabel* Label21;
    TkwEdit* edtDataIni;
    TkwEdit* edtDataFin;
    QComboBox* cboPeriodo;
    QToolButton* btnMesAnterior;
    QToolButton* btnProxMes;
    QToolButton* btnDlgGetData1;
    QToolButton* btnDlgGetData2;

public slots:
    void btnMesAnteriorClick();
    void btnProxMesClick();
    void cboPeriodoChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepMonth(int months);
    void StepDays(TkwEdit* edit, int days);
    void PickForStart();
    void PickForEnd();
    void DateEdited();

    bool applyingPreset_ = false;
};
