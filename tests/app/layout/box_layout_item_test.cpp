// The QML item that applies the box-layout rule to its children.
#include "app/layout/box_layout_item.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>

namespace kelvo {
namespace {

// The QML item: children are cells in order, nested boxes report their constraints.
class BoxLayoutItemTest : public ::testing::Test {
protected:
    // Prepends the imports to the body. On a QML error the EXPECT reports it without stopping, and
    // the null root is returned for the caller's ASSERT.
    std::unique_ptr<QQuickItem> load(const char* body)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Kelvo\n") + body, QUrl("qrc:/box_layout_test.qml"));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_NE(root, nullptr) << component.errorString().toStdString();
        return root;
    }
    static QQuickItem* child(QQuickItem* root, const char* name)
    {
        return root->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    QQmlEngine engine;
};

TEST_F(BoxLayoutItemTest, HiddenCellsKeepTheirPlaceAndEmptyLoadersTakeNone)
{
    auto root = load(R"(
BoxLayout {
    width: 200; height: 30
    spacing: 6; left_margin: 4
    Item { objectName: "a"; implicitWidth: 20; visible: false }
    Loader { objectName: "none"; active: false; sourceComponent: Item { implicitWidth: 50 } }
    Item { objectName: "b"; BoxLayout.fixed_width: 30; BoxLayout.fixed_height: 10 }
    Item { objectName: "c"; implicitWidth: 10; BoxLayout.horizontal_stretch: 1 }
    Repeater { model: 0; Item {} }
})");
    ASSERT_NE(root, nullptr);
    // Left margin 4 puts "a" at 4, and being hidden it keeps its 20. "b" follows at 4 + 20 + 6 =
    // 30, and "c" at 30 + 30 + 6 = 66, stretching to 200 − 66 = 134. The inactive Loader and the
    // empty Repeater add neither cell nor spacing.
    EXPECT_EQ(child(root.get(), "a")->x(), 4);
    EXPECT_EQ(child(root.get(), "a")->height(), 30);
    EXPECT_EQ(child(root.get(), "b")->x(), 30);
    EXPECT_EQ(child(root.get(), "b")->height(), 10);
    EXPECT_EQ(child(root.get(), "c")->x(), 66);
    EXPECT_EQ(child(root.get(), "c")->width(), 134);
    EXPECT_EQ(root->implicitWidth(), 4 + 20 + 6 + 30 + 6 + 10);

    // A Loader that gets an item becomes a cell.
    child(root.get(), "none")->setProperty("active", true);
    // The loaded 50-wide item takes a cell before "b" and pushes it to 30 + 50 + 6 = 86.
    EXPECT_EQ(child(root.get(), "b")->x(), 30 + 56);
    EXPECT_EQ(root->implicitWidth(), 4 + 20 + 6 + 50 + 6 + 30 + 6 + 10);
}

TEST_F(BoxLayoutItemTest, NestedBoxesAndWrappedTextGrowTheColumn)
{
    auto root = load(R"(
BoxLayout {
    orientation: Qt.Vertical
    width: 100
    margins: 10; spacing: 5
    BoxLayout {
        objectName: "row"
        BoxLayout.fixed_height: 24
        Item { implicitWidth: 30 }
        Item { implicitWidth: 40 }
    }
    Text {
        objectName: "wrapped"
        BoxLayout.minimum_width: 0
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        text: "one two three four five six seven eight nine ten eleven twelve"
    }
})");
    ASSERT_NE(root, nullptr);
    QQuickItem* wrapped = child(root.get(), "wrapped");
    // Margins 10 leave the column 100 − 20 = 80 for each cell. With minimum width 0 the text wraps
    // at 80 instead of widening the column.
    EXPECT_EQ(wrapped->width(), 80);
    EXPECT_GT(wrapped->implicitHeight(), 20); // several lines at 80 px
    // The column height is 10 + 24 (the fixed row) + 5 + the text's height rounded up + 10. Its
    // minimum width is 10 + (30 + 40) + 10 from the nested row.
    EXPECT_EQ(root->implicitHeight(), 10 + 24 + 5 + std::ceil(wrapped->implicitHeight()) + 10);
    EXPECT_EQ(root->property("minimum_width").toDouble(), 10 + 70 + 10);
    EXPECT_EQ(child(root.get(), "row")->width(), 80);
}

} // namespace
} // namespace kelvo
