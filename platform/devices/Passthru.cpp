/*
 * Packs a text into a fixed-size block and hands it to the installed sink, or logs it when the
 * sink is empty. The sink is shared by the whole process and is looked up at each call.
 */
#include "platform/devices/Passthru.h"

#include <QLoggingCategory>

#include "platform/ini/Cp1252.h"
#include "platform/rtl/Exception.h"

namespace {

Q_LOGGING_CATEGORY(lcPassThrough, "oficinex.devices.passthrough")

constexpr int kMaxTexto = 255;
constexpr int kAreaDados = 256;

TPassThroughSink& CurrentSink()
{
    static TPassThroughSink sink;
    return sink;
}

} // namespace

QByteArray PassThroughBlock(const QString& text)
{
    if (text.size() > kMaxTexto)
        throw Exception(QStringLiteral("A string passada é maior que o tamanho máximo permitido"));
    // The count below is taken from the converted bytes, not from the QString.
    const QByteArray bytes = StringToCp1252(text);
    QByteArray block;
    // A text of 3 bytes gives 03 00, the 3 bytes and 253 zeros, 258 bytes in all.
    block.append(static_cast<char>(bytes.size() & 0xFF));
    block.append(static_cast<char>((bytes.size() >> 8) & 0xFF));
    block.append(bytes);
    block.append(kAreaDados - bytes.size(), '\0');
    return block;
}

void PassThrough(const QString& text)
{
    const QByteArray block = PassThroughBlock(text);
    if (CurrentSink())
        CurrentSink()(block);
    else
        qCDebug(lcPassThrough) << "Sequência para a impressora de página ignorada:" << block.left(2 + text.size()).toHex(' ');
}

TPassThroughSink SetPassThroughSink(TPassThroughSink sink)
{
    TPassThroughSink previous = CurrentSink();
    CurrentSink() = std::move(sink);
    return previous;
}
