#include "app/desktop/stand_in_fonts.hpp"

#include <QFont>
#include <QString>
#include <QStringList>

namespace kelvo {

void use_stand_in_fonts()
{
    // Qt tries a family's substitutes only when the family itself is not installed.
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"), {QStringLiteral("Open Sans")});
    QFont::insertSubstitutions(QStringLiteral("Segoe UI Semibold"),
                               {QStringLiteral("Open Sans Semibold"), QStringLiteral("Open Sans")});
    for (const QString& fixed : {QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas")})
        QFont::insertSubstitutions(fixed, {QStringLiteral("DejaVu Sans Mono")});
}

} // namespace kelvo
