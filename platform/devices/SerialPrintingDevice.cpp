/*
 * Sends print data through a QSerialPort that exists from DoOpen until DoClose or a port error.
 * Opening applies the settings and pauses before the first write; writing waits until the port's
 * buffer is empty. Most port failures go through RaisePortError, which drops the port before
 * throwing, so the device needs a Close and a new Open before it can write again.
 */
#include "platform/devices/SerialPrintingDevice.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include "platform/devices/DeviceSeam.h"
#include "platform/rtl/Exception.h"

namespace {

QString DescricaoErro(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError: return QStringLiteral("sem erro");
    case QSerialPort::DeviceNotFoundError: return QStringLiteral("porta não encontrada");
    case QSerialPort::PermissionError: return QStringLiteral("acesso negado ou porta em uso por outro programa");
    case QSerialPort::OpenError: return QStringLiteral("a porta já está aberta");
    case QSerialPort::WriteError: return QStringLiteral("falha ao enviar dados");
    case QSerialPort::ReadError: return QStringLiteral("falha ao receber dados");
    case QSerialPort::ResourceError: return QStringLiteral("a porta deixou de responder");
    case QSerialPort::UnsupportedOperationError: return QStringLiteral("configuração não aceita pela porta");
    case QSerialPort::TimeoutError: return QStringLiteral("tempo de espera esgotado");
    case QSerialPort::NotOpenError: return QStringLiteral("a porta não está aberta");
    default: return QStringLiteral("erro desconhecido");
    }
}

QSerialPort::Parity ParidadeQt(std::uint8_t parity)
{
    switch (parity) {
    case 1: return QSerialPort::EvenParity;
    case 2: return QSerialPort::OddParity;
    case 3: return QSerialPort::MarkParity;
    case 4: return QSerialPort::SpaceParity;
    // 0 and values above 4 give no parity.
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::FlowControl FluxoQt(std::uint8_t flow)
{
    switch (flow) {
    case 1: return QSerialPort::SoftwareControl;
    case 2: return QSerialPort::HardwareControl;
    // 0 and values above 2 give no flow control.
    default: return QSerialPort::NoFlowControl;
    }
}

} // namespace

QStringList SerialPortNames()
{
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.systemLocation();
    // The order is that of text, so "/dev/ttyS10" comes before "/dev/ttyS2".
    names.sort();
    return names;
}

TSerialPrintingDevice::TSerialPrintingDevice(const TSerialSettings& settings) : settings_(settings)
{
}

// Defined here because the header only declares QSerialPort, and unique_ptr needs the complete
// type to delete it.
TSerialPrintingDevice::~TSerialPrintingDevice() = default;

// The action is a Portuguese infinitive that completes the sentence, such as "abrir" or "enviar
// dados para".
void TSerialPrintingDevice::RaisePortError(const QString& action)
{
    // The error is read and the message built while the port still exists, since the reset below
    // destroys it.
    const QSerialPort::SerialPortError error = port_ ? port_->error() : QSerialPort::UnknownError;
    const QString message = QStringLiteral("Não foi possível %1 a porta serial \"%2\": %3 (código %4)")
                                .arg(action, settings_.Port, DescricaoErro(error))
                                .arg(static_cast<int>(error));
    if (port_ && port_->isOpen())
        port_->close();
    port_.reset();
    throw EPrinter(message);
}

// A refused open or setting leaves port_ empty and the base class inactive, so Open can be called
// again with the port free.
void TSerialPrintingDevice::DoOpen()
{
    // Linux serial drivers offer one or two stop bits only.
    if (settings_.StopBits == 1)
        throw EPrinter(QStringLiteral("A porta serial \"%1\" não aceita 1,5 bit de parada neste sistema; "
                                      "configure 1 ou 2 bits de parada")
                           .arg(settings_.Port));
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(settings_.Port);
    if (settings_.Port.isEmpty() || !port_->open(QIODevice::ReadWrite))
        RaisePortError(QStringLiteral("abrir"));
    // The chain stops at the first refused setting, so the error reported belongs to that one.
    // DataBits is cast directly because Qt's values equal the number of bits, 8 for Data8. Only 0
    // and 2 are expected for the stop bits by now, as 1 was refused above.
    const bool configured = port_->setBaudRate(settings_.Baud)
        && port_->setDataBits(static_cast<QSerialPort::DataBits>(settings_.DataBits))
        && port_->setParity(ParidadeQt(settings_.Parity))
        && port_->setStopBits(settings_.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        && port_->setFlowControl(FluxoQt(settings_.FlowControl));
    if (!configured)
        RaisePortError(QStringLiteral("configurar"));
    PrintingDeviceSleep(kPausaAposAbrirMs);
}

void TSerialPrintingDevice::DoWrite(const QByteArray& data)
{
    // WriteStream ends with an empty block when the stream's length is a multiple of 1000.
    if (data.isEmpty())
        return;
    // QSerialPort only queues the bytes here; the loop below waits for them to leave its buffer.
    if (port_->write(data) != data.size())
        RaisePortError(QStringLiteral("enviar dados para"));
    while (port_->bytesToWrite() > 0) {
        // The wait starts anew in each round, so a long block may take more than 1000 ms in all
        // while bytes keep moving. Unlike RaisePortError, this throw keeps port_ open.
        if (!port_->waitForBytesWritten(kEsperaEscritaMs))
            throw EPrinter(QStringLiteral("A impressora na porta serial \"%1\" não recebeu os dados dentro do tempo de "
                                          "espera; verifique se está ligada e conectada")
                               .arg(settings_.Port));
    }
}

void TSerialPrintingDevice::DoClose()
{
    // Moving the port out empties the member at once. It may already be null after a failed write,
    // and then Close has only the state to reset.
    std::unique_ptr<QSerialPort> port = std::move(port_);
    if (port && port->isOpen()) {
        port->flush();
        port->close();
    }
}
