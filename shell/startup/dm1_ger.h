#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The first data module: builds every process-wide object of the run at its creation, step by
// step with a message on the splash, and frees them at its destruction.
class Tdm1 : public QObject {
    Q_OBJECT
public:
    // Runs the whole start-up. An error of a step is shown and stops the start-up there; the
    // start-up flag then stays false. `conectado` runs once the connection is open.
    explicit Tdm1(QObject* owner = nullptr, std::function<void()> conectado = {});
    // Stops the background tasks, writes the detachment time of this run and frees the globals.
    ~Tdm1() override;

    // True when the creation ran to its end.
    bool Iniciado() const { return iniciado_; }

    // The next value of a generator of the shared database, through GET_GEN_VALUE.
    int GetGenValue(const QString& name);

private:
    void dm1Create();
    void RegistrarInstancia();
    void DataModuleDestroy();
    void RegistrarSaida();
    void FreeGlobals();

    bool iniciado_ = false;
    std::function<void()> conectado_;
};

// The first data module while it exists.
extern Tdm1* dm1;

// The key of this run's row in mon_attachments; 0 before the registration.
int AttachmentId();
