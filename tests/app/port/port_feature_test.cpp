// The serial settings panel alone: OPEN and the user sends against the send gate, the port list
// refresh, and the worker's port events on the status line, with a recording worker.
#include "app/port/port_feature.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/app/support/fake_context.hpp"

namespace kelvo {
namespace {

class PortFeatureTest : public ::testing::Test, protected FakeContext {
protected:
    PortFeatureTest() { ports.install_handlers(); }

    void show_ports(std::vector<std::string> names)
    {
        ports_present = std::move(names);
        ports.show_line_choices();
        ports.show_ports();
    }
};

// Every action that may send is checked in order; a refused one shows its text and sends
// nothing, and only an OPEN that goes out saves the settings first.
TEST_F(PortFeatureTest, ActionsCheckBeforeTheySend)
{
    enum class Port { open, lost, closed };
    struct Case {
        const char* what;
        const char* baud;
        bool port_listed;
        Port port;
        std::function<void(AppState&)> act;
        QString status;   // "before": left as it was
        const char* sent; // the command sent, as command_text gives it, if any
    };
    const auto open = [](AppState& s) { s.port_open_clicked(); };
    // What every other feature does before it sends to the board.
    const auto gated_send = [this](AppState&) {
        if (ports.send_gate())
            context.send(command::SendRaw{{0x03}});
    };
    const QString range = "Invalid baud rate \"50\" (110-6000000)";
    const QString lost = "Port lost - reconnecting; not sent";
    const Case cases[] = {
        // The baud text is checked before the port.
        {"open, baud out of range, no port", "50", false, Port::closed, open, range, nullptr},
        {"open, baud out of range", "50", true, Port::closed, open, range, nullptr},
        {"open, no port", "115200 ", false, Port::closed, open, "No port selected", nullptr},
        {"open", "115200 ", true, Port::closed, open, QString::fromUtf8("Connecting\u2026"),
         "Open /dev/ttyUSB0 115200 data 3 parity 0 stop 0"},
        {"send, no port open", "1500000", true, Port::closed, gated_send, "before", nullptr},
        {"send, port being reopened", "1500000", true, Port::lost, gated_send, lost, nullptr},
        {"send", "1500000", true, Port::open, gated_send, "before", "SendRaw 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show_ports(c.port_listed ? std::vector<std::string>{"/dev/ttyUSB0"} : std::vector<std::string>{});
        commands.clear();
        saves = 0;
        state.set_status_text("before");
        state.set_baud_text(c.baud);
        state.set_connected(c.port != Port::closed);
        state.set_port_lost(c.port == Port::lost);
        c.act(state);
        EXPECT_EQ(state.status_text(), c.status);
        EXPECT_EQ(sent_texts(), c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        const bool opened = !commands.empty() && std::holds_alternative<command::Open>(commands[0]);
        EXPECT_EQ(saves, opened ? 1 : 0);
    }
}

TEST_F(PortFeatureTest, OpenSendsTheLineSettingsItCanUse)
{
    show_ports({"/dev/ttyUSB0"});
    // Indices outside the choices fall back to 8 data bits, no parity, one stop bit; mark and
    // space parity and one and a half stop bits go out as chosen (the worker refuses them).
    struct Case {
        int data_bits, parity, stop_bits;
        const char* sent;
    };
    const Case cases[] = {
        {0, 1, 1, "Open /dev/ttyUSB0 1500000 data 0 parity 1 stop 1"},
        {3, 4, 2, "Open /dev/ttyUSB0 1500000 data 3 parity 4 stop 2"},
        {-1, -1, -1, "Open /dev/ttyUSB0 1500000 data 3 parity 0 stop 0"},
        {4, 5, 3, "Open /dev/ttyUSB0 1500000 data 3 parity 0 stop 0"},
    };
    for (const Case& c : cases) {
        commands.clear();
        state.set_data_bits_index(c.data_bits);
        state.set_parity_index(c.parity);
        state.set_stop_bits_index(c.stop_bits);
        state.port_open_clicked();
        EXPECT_EQ(sent_texts(), std::vector<std::string>{c.sent});
    }
}

TEST_F(PortFeatureTest, ChoicesReachTheWorker)
{
    state.close_on_download_changed(true);
    state.close_on_download_changed(false);
    for (int index : {1, 0, 2})
        state.encoding_selected(index);
    state.port_close_clicked();
    EXPECT_EQ(sent_texts(), (std::vector<std::string>{"SetCloseOnDownload on", "SetCloseOnDownload off", "SetUtf8 off",
                                                      "SetUtf8 on", "SetUtf8 on", "Close"}));
}

TEST_F(PortFeatureTest, RefreshKeepsTheSelectedPortByName)
{
    show_ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    QAbstractItemModelTester names_tester(state.port_list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    state.set_port_index(1);
    ports_present = {"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    state.refresh_ports();
    EXPECT_EQ(state.port_list()->rowCount(), 3);
    EXPECT_EQ(state.port_index(), 2);
    ports_present = {"/dev/ttyACM0"};
    state.refresh_ports();
    EXPECT_EQ(state.port_index(), 0);
}

TEST_F(PortFeatureTest, ChangedLabelRebuildsBothListsAndKeepsThePort)
{
    show_ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    state.set_port_index(1);
    state.refresh_ports(); // the ports as shown: nothing to rebuild
    QSignalSpy resets(state.port_labels(), &QAbstractItemModel::modelReset);
    env.list_ports = [] { return std::vector<PortEntry>{{"/dev/ttyUSB0", "a"}, {"/dev/ttyUSB1", "another adapter"}}; };
    state.refresh_ports();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(state.port_labels()->index(1, 0).data().toString(), "another adapter");
    EXPECT_EQ(state.port_index(), 1);
    state.refresh_ports(); // nothing changed since
    EXPECT_EQ(resets.count(), 1);
}

// While a port is open the port list stands still, whatever the system lists; the first
// refresh after it closed brings it up to date.
TEST_F(PortFeatureTest, PortListIsNotRebuiltWhileAPortIsOpen)
{
    show_ports({"/dev/ttyUSB0"});
    state.set_connected(true);
    QSignalSpy resets(state.port_list(), &QAbstractItemModel::modelReset);
    ports_present.insert(ports_present.begin(), "/dev/ttyUSB9");
    state.refresh_ports();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(state.port_list()->rowCount(), 1);
    EXPECT_EQ(state.port_index(), 0);

    state.set_connected(false);
    state.refresh_ports();
    EXPECT_EQ(state.port_list()->rowCount(), 2);
    EXPECT_EQ(state.port_index(), 1); // the open port stays selected
}

// A port opened before any refresh (as the start-up with --connect does) and unplugged while
// open leaves the list at the first refresh after it closed, however the list was first
// shown: the system then lists nothing, which must not pass for "nothing changed".
TEST_F(PortFeatureTest, PortUnpluggedBeforeTheFirstRefreshLeavesTheListOnceClosed)
{
    struct Case {
        const char* what;
        std::function<void()> show_at_start;
    };
    const std::vector<std::string> plugged{"/dev/ttyACM0", "/dev/ttyUSB0"};
    const Case cases[] = {
        {"listed at start-up",
         [&] {
             show_ports(plugged);
             state.set_port_index(1);
         }},
        {"plugged in after the start-up listing and named on the command line",
         [&] {
             show_ports({});
             ports_present = plugged;
             context.select_port("/dev/ttyUSB0", port_entries(ports_present));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show_at_start();
        ASSERT_EQ(state.port_list()->rowCount(), 2);
        state.set_baud_text("115200");
        state.port_open_clicked();
        ports.on_event(event::Status{"Connected /dev/ttyUSB0 @ 115200", true});

        ports_present.clear();
        state.refresh_ports();
        EXPECT_EQ(state.port_list()->rowCount(), 2); // still open: the list stands still
        state.port_close_clicked();
        ports.on_event(event::Status{"Disconnected", false});
        state.refresh_ports();
        EXPECT_EQ(state.port_list()->rowCount(), 0);
        EXPECT_EQ(state.port_labels()->rowCount(), 0);
        EXPECT_EQ(state.port_index(), 0);
        state.port_open_clicked();
        EXPECT_EQ(state.status_text(), "No port selected");
    }
}

TEST_F(PortFeatureTest, PortEventsReachTheStatusLine)
{
    show_ports({"/dev/ttyUSB0"});
    state.set_baud_text(" 115200 ");
    struct Case {
        SerialEvent event;
        bool connected, port_lost;
        QString status, connection;
    };
    const Case cases[] = {
        {event::Status{"Connected /dev/ttyUSB0 @ 115200", true}, true, false, "Connected /dev/ttyUSB0 @ 115200",
         "Serial: /dev/ttyUSB0,115200"},
        {event::Reconnecting{true}, true, true, "Port lost - reconnecting...", "Serial: /dev/ttyUSB0,115200"},
        {event::Info{"Port lost (gone); reconnecting..."}, true, true, "Port lost (gone); reconnecting...",
         "Serial: /dev/ttyUSB0,115200"},
        // The Status that follows a reopen does the rest.
        {event::Reconnecting{false}, true, false, "Port lost (gone); reconnecting...", "Serial: /dev/ttyUSB0,115200"},
        {event::Status{"Disconnected", false}, false, false, "Disconnected", "Serial Unconnected"},
    };
    for (const Case& c : cases) {
        ports.on_event(c.event);
        SCOPED_TRACE(c.status.toStdString());
        EXPECT_EQ(state.connected(), c.connected);
        EXPECT_EQ(state.port_lost(), c.port_lost);
        EXPECT_EQ(state.status_text(), c.status);
        EXPECT_EQ(state.connection_text(), c.connection);
    }
    EXPECT_TRUE(commands.empty());
}

// The worker's first decoding follows the ENCODING shown: UTF-8 but for ASCII.
TEST_F(PortFeatureTest, TheWorkerStartsWithTheEncodingShown)
{
    for (const int index : {0, 1}) {
        commands.clear();
        state.set_encoding_index(index);
        ports.on_worker_started();
        EXPECT_EQ(sent_texts(), std::vector<std::string>{index == 1 ? "SetUtf8 off" : "SetUtf8 on"});
    }
}

} // namespace
} // namespace kelvo
