#pragma once
// The names of the window's page choice. The window keeps the open page in its int property
// `active_page` and writes what fills the main area into the int AppState.layout_mode, which
// the window's areas read; these enumerations name their values, for QML (`WindowPage.Scope`,
// `LayoutMode.ScopePanel`) and C++ alike.

#include <QObject>
#include <QtQml/qqml.h>

namespace kelvo {

namespace WindowPage {
Q_NAMESPACE
QML_ELEMENT
// The page that is open. The tabs open pages 1 to 4; the auto-script, debug and eFuse pages
// show in the side page, the scope page in place of the log.
enum Value : int { NoPage = 0, AutoScript = 1, Debug = 2, Scope = 3, Efuse = 4 };
Q_ENUM_NS(Value)
} // namespace WindowPage

namespace LayoutMode {
Q_NAMESPACE
QML_ELEMENT
// What fills the left of the main area, by the open page: the log, the scope's plots or the
// eFuse map.
enum Value : int { LogPanel = 0, ScopePanel = 1, EfuseMap = 2 };
Q_ENUM_NS(Value)
} // namespace LayoutMode

} // namespace kelvo
