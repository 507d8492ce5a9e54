#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// A period of dates; either end may be Null (open).
class IPeriodo {
public:
    virtual ~IPeriodo() = default;
    virtual QVariant GetInicio() const = 0;
    virtual void SetInicio(const QVariant& value) = 0;
    virtual QVariant GetFim() const = 0;
    virtual void SetFim(const QVariant& value) = 0;
    // "Periodo de 01/03/2024 a (?)"
    virtual QString GetDescricao() const = 0;
};

class TPeriodo : public IPeriodo {
public:
    TPeriodo(const QVariant& inicio, const QVariant& fim) : inicio_(inicio), fim_(fim) {}
    static std::shared_ptr<IPeriodo> Create(const QVariant& inicio, const QVariant& fim);

    QVariant GetInicio() const override { return inicio_; }
    void SetInicio(const QVariant& value) override { inicio_ = value; }
    QVariant GetFim() const override { return fim_; }
    void SetFim(const QVariant& value) override { fim_ = value; }
    QString GetDescricao() const override;

    // A period end as "dd/mm/yyyy", "(?)" when it is Null.
    static QString DescreverData(const QVariant& value);

private:
    QVariant inicio_;
    QVariant fim_;
};
