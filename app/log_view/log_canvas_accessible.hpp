#pragma once
// What a screen reader finds of the painted log: a list of the texts of the rows in view,
// each row's time, prefix and line in turn, those it shows. The rows are read from the model
// when asked, so a full log changing on every poll tick costs nothing while no screen reader
// listens.

#include <QAccessibleObject>

namespace kelvo {

class LogCanvas;

// Makes the log's canvas answer screen readers through LogCanvasAccessible. Installed once,
// after Qt Quick's own factory, so that it is asked first.
void install_log_canvas_accessibility();

// Whether the keys go to the log: the focus scope around the canvas, the nearest above it, is
// where the window sends them. The canvas itself never takes the focus.
bool log_canvas_holds_keys(const LogCanvas* canvas);

// Tells a listening screen reader that the keys went to the log or left it.
void log_canvas_focus_changed(LogCanvas* canvas);

// Tells a listening screen reader that the rows in view changed.
void log_canvas_rows_changed(LogCanvas* canvas);

} // namespace kelvo
