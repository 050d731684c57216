// When an item counts as scrolled away for screen readers: wholly outside what an element
// above it that clips shows.
#include "app/desktop/screen_reader.hpp"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvo {
namespace {

// A view 100 × 50 at (10, 10) that clips, holding a content item that scrolls, as a scroll
// view does.
class ScrolledOutTest : public ::testing::Test {
protected:
    ScrolledOutTest()
    {
        view->setParentItem(root.get());
        view->setPosition({10, 10});
        view->setSize({100, 50});
        view->setClip(true);
        content->setParentItem(view);
        content->setSize({100, 400});
    }

    QQuickItem* row(QRectF at, QQuickItem* parent = nullptr)
    {
        auto* item = new QQuickItem(parent != nullptr ? parent : content);
        item->setParentItem(parent != nullptr ? parent : content);
        item->setPosition(at.topLeft());
        item->setSize(at.size());
        return item;
    }

    std::unique_ptr<QQuickItem> root = std::make_unique<QQuickItem>();
    QQuickItem* view = new QQuickItem(root.get());
    QQuickItem* content = new QQuickItem(view);
};

TEST_F(ScrolledOutTest, OnlyAnItemWhollyOutsideTheViewIsOut)
{
    struct Case {
        QRectF at; // in the content, which stands at the view's top
        bool out;
    };
    const std::vector<Case> cases{
        {{0, 0, 100, 20}, false},  // inside
        {{0, 40, 100, 20}, false}, // partly below the view's bottom
        {{90, 0, 30, 20}, false},  // partly right of it
        {{0, 50, 100, 20}, true},  // just below, touching
        {{0, 200, 100, 20}, true}, // far below
        {{100, 0, 20, 20}, true},  // just right
        {{-30, 0, 20, 20}, true},  // left
    };
    for (const Case& c : cases) {
        QQuickItem* item = row(c.at);
        EXPECT_EQ(scrolled_out(item), c.out) << c.at.x() << "," << c.at.y();
    }
}

// Scrolling moves the content under the view: what was out comes in and the other way round.
TEST_F(ScrolledOutTest, ScrollingBringsRowsInAndTakesThemOut)
{
    QQuickItem* top = row({0, 0, 100, 20});
    QQuickItem* far = row({0, 200, 100, 20});
    content->setY(-190);
    EXPECT_TRUE(scrolled_out(top));
    EXPECT_FALSE(scrolled_out(far));
}

// An item without a size of its own is measured by its implicit size, and one with neither
// by its position alone.
TEST_F(ScrolledOutTest, ItemsWithoutASizeAreMeasuredByWhatTheyHave)
{
    QQuickItem* sized_by_content = row({95, 0, 0, 0});
    sized_by_content->setImplicitWidth(20);
    sized_by_content->setImplicitHeight(10);
    EXPECT_FALSE(scrolled_out(sized_by_content)); // partly inside
    sized_by_content->setX(120);
    EXPECT_TRUE(scrolled_out(sized_by_content));

    QQuickItem* point = row({50, 20, 0, 0});
    EXPECT_FALSE(scrolled_out(point));
    point->setY(60);
    EXPECT_TRUE(scrolled_out(point));
}

// Every element above that clips counts, however far up; one that does not clip never does.
TEST_F(ScrolledOutTest, EveryClippingElementAboveCountsAndNoOther)
{
    // A panel inside the view that clips too: a row inside the panel but outside the view.
    QQuickItem* panel = row({0, 0, 100, 300});
    panel->setClip(true);
    QQuickItem* deep = row({0, 100, 100, 20}, panel);
    EXPECT_TRUE(scrolled_out(deep));
    content->setY(-100);
    EXPECT_FALSE(scrolled_out(deep));

    // Outside a parent that does not clip, and inside the view: showing.
    QQuickItem* plain = row({0, 0, 10, 10});
    QQuickItem* spilling = row({30, 5, 20, 20}, plain);
    content->setY(0);
    EXPECT_FALSE(scrolled_out(spilling));
    view->setClip(false);
    EXPECT_FALSE(scrolled_out(row({0, 200, 100, 20})));
}

} // namespace
} // namespace kelvo
