#pragma once

#include <printwell/print_stream_decoder.h>

#include <QByteArray>

// Reads the paper-information text of a print stream: UTF-8 from version 3 on, Shift-JIS below.
PrintStreamDecoder::PaperInfo parsePaperInfo(const QByteArray& payload);
