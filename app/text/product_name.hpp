#pragma once
// The product's name: the window's header and title and the command line's help show it.

#include <QString>

namespace kelvo {

inline QString product_name() { return QStringLiteral("Ovela Kelvo Tool"); }

} // namespace kelvo
