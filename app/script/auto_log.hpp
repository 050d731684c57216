#pragma once
// The auto log: what the script runner did, one time-stamped row each, newest last. The
// model is the `auto_log` list the auto-script page shows.

#include <QString>
#include <QStringListModel>

namespace kelvo {

class AutoLog {
public:
    static constexpr int max_rows = 2000;

    // Appends "hh:mm:ss.mmm  text" in local time; beyond max_rows the oldest row goes.
    void append(const QString& text);
    void clear();

    QStringListModel* model() { return &model_; }
    QStringList rows() const { return model_.stringList(); }

private:
    QStringListModel model_;
};

} // namespace kelvo
