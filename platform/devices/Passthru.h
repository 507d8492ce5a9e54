#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Raw bytes for the current page printer (a printer set-up sequence). The desktop's print system
// has no pass-through escape for a page printer: the production sink logs the block and sends
// nothing. The text keeps its limit of 255 characters.
void PassThrough(const QString& text);

// The block handed to the sink: the byte count (16 bits, little-endian), then 256 bytes holding
// the text's single-byte bytes followed by zeros.
QByteArray PassThroughBlock(const QString& text);

// Receives every block; installing one returns the previous, an empty one restores the production sink.
using TPassThroughSink = std::function<void(const QByteArray& block)>;
TPassThroughSink SetPassThroughSink(TPassThroughSink sink);
