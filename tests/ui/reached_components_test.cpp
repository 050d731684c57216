// Every QML file of the window is a component the main window builds, directly or through
// other components: one that nothing names is dead weight that still has to be read, linted
// and kept in step.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Each component of module "Kelvo.Ui" by its name, with its QML text, comments left out.
QMap<QString, QString> window_components()
{
    static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
    QMap<QString, QString> components;
    QDirIterator it(QStringLiteral(":/Kelvo/Ui"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            components.insert(QFileInfo(file.fileName()).baseName(), QString::fromUtf8(file.readAll()).remove(comment));
    }
    return components;
}

TEST(WindowComponents, AreEachBuiltFromTheMainWindow)
{
    const QMap<QString, QString> components = window_components();
    ASSERT_TRUE(components.contains(QStringLiteral("MainWindow")));
    ASSERT_GT(components.size(), 50);

    QSet<QString> reached{QStringLiteral("MainWindow")};
    QStringList to_read{QStringLiteral("MainWindow")};
    while (!to_read.isEmpty()) {
        const QString text = components.value(to_read.takeLast());
        for (auto c = components.keyBegin(); c != components.keyEnd(); ++c)
            if (!reached.contains(*c) &&
                text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(*c))))) {
                reached.insert(*c);
                to_read.append(*c);
            }
    }
    QStringList unreached;
    for (auto c = components.keyBegin(); c != components.keyEnd(); ++c)
        if (!reached.contains(*c))
            unreached.append(*c);
    EXPECT_EQ(unreached.join(QLatin1Char(' ')).toStdString(), "");
}

} // namespace
} // namespace kelvo
