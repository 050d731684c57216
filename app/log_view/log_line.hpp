#pragma once
// One row of the log view. QString shares its characters, so copying a row between the ring,
// the model and the view copies no text.

#include <QString>

namespace kelvo {

struct LogLine {
    QString prefix; // "[Core0] ", empty for unframed lines and the marker row
    QString text;
    QString time; // "hh:mm:ss.mmm", or empty while time stamps are off
    int channel = 0;
};

} // namespace kelvo
