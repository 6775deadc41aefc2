// The device tree of real records: meters simulated on a simulated bridge, opened by the device list.
#include "device/view/device_status_view.h"
#include "device/view/mount_target_chooser.h"

#include "device/device_list.h"
#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quavix {
namespace {

using Lines = std::vector<std::string>;

// Builds a meter config whose bridge serial comes from the meter serial: "QXA00001" sits on bridge
// "BR-QXA00001", the name the pull-out test detaches. Without a fixture file, fixtureFile stays
// empty.
SimulatedMeterConfig Meter(std::uint16_t modelCode, const std::string& meterSerial,
                           std::optional<std::string> fixtureFile = std::nullopt) {
    SimulatedMeterConfig c;
    c.bridgeSerial = "BR-" + meterSerial;
    c.meterSerial = meterSerial;
    c.modelCode = modelCode;
    c.fixtureFile = std::move(fixtureFile);
    return c;
}

// Fixture file text in CRLF lines. For example, FixtureFile(2, "AB12") gives
// "Ver:1\r\nID:2\r\nSN:AB12\r\n", which a code 193 meter shows as "Quadrant ID : 2" and "Quadrant
// SN : AB12".
std::string FixtureFile(int id, const std::string& serial) {
    return "Ver:1\r\nID:" + std::to_string(id) + "\r\nSN:" + serial + "\r\n";
}

// Column-0 texts of the top-level nodes in tree order, so comparisons check order as well as
// content.
Lines TopTitles(const QTreeWidget& tree) {
    Lines titles;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) titles.push_back(tree.topLevelItem(i)->text(0).toStdString());
    return titles;
}

// Column-0 texts of the direct children of one node; grandchildren are not visited.
Lines ChildLines(const QTreeWidgetItem& node) {
    Lines lines;
    for (int i = 0; i < node.childCount(); ++i) lines.push_back(node.child(i)->text(0).toStdString());
    return lines;
}

// The meters are plugged in and opened in simulated time before the view is refreshed.
class DeviceViewTest : public ::testing::Test {
protected:
    // The list is started here, before any test plugs a meter, so Plug can poll it straight away.
    DeviceViewTest() { list.Start(false, 300); }

    // All meters are attached first and then polled once, so a single poll must open every meter.
    // The ASSERT only returns from Plug, so the calling test still runs on after a count mismatch.
    void Plug(const std::vector<SimulatedMeterConfig>& meters) {
        for (const auto& meter : meters) bridge.Attach(meter);
        list.MonitorPoll();
        ASSERT_EQ(list.Count(), static_cast<int>(meters.size()));
    }

    QTreeWidget& tree() { return *view.tree(); }

    // Searches the whole tree, detail lines included, for an exact text. A missing or repeated
    // text is reported with the text itself. value(0) gives nullptr when nothing matched, and the
    // first match when several did.
    QTreeWidgetItem* Node(const QString& text) {
        const auto found = tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }

    // Members are built in declaration order: the bridge needs the clock, the list needs the
    // bridge and clock, and the view needs the list. Reordering them would hand a constructor an
    // unbuilt object.
    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    DeviceStatusView view{list};
};

// ---------------------------------------------------------------------------------------------
// Normal view

struct NormalCase {
    const char* name;
    SimulatedMeterConfig meter;
    // The expected detail lines under the meter's top node, in order.
    Lines lines;
    // The modelName the list's head record must hold after RefreshList.
    std::string modelAfterRefresh;
};

// Lets gtest print only the case name in failure output, instead of dumping the struct's bytes.
void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }

// Takes the config by value, so Meter's result is changed in a copy. With build 3 the firmware
// shows as "FW : 1.1.7.B3", while the other cases show "FW : 1.1.7". Gains print to three
// decimals: 12.3456f becomes "12.346" and 0.98765f becomes "0.988".
SimulatedMeterConfig WithGainsAndBuild(SimulatedMeterConfig c, std::array<float, 4> gains, std::uint8_t build) {
    c.gainsXyzl = gains;
    c.firmware[3] = build;
    return c;
}

class NormalViewTest : public DeviceViewTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(NormalViewTest, ShowsTheMeterUnderItsSerialWithOneLinePerDetail) {
    const NormalCase& c = GetParam();
    Plug({c.meter});
    view.RefreshList();

    EXPECT_EQ(TopTitles(tree()), Lines{c.meter.meterSerial});
    EXPECT_EQ(ChildLines(*tree().topLevelItem(0)), c.lines);
    // One meter plugged, so the builder counts exactly one shown meter.
    EXPECT_EQ(view.treeBuilder().shownCount(), 1);
    // The name the user knows the meter by stays in the record, for the workspace and the report.
    EXPECT_EQ(list.Head()->modelName, c.modelAfterRefresh);
}

// Code 0xAD shows no quadrant lines and keeps its model. Code 193 shows the fixture from its file
// and becomes RG-810. Code 194 without a file still shows quadrant ID 1 and SN 00001. Code 197
// becomes RG-810V but shows no quadrant lines.
INSTANTIATE_TEST_SUITE_P(
    Meters, NormalViewTest,
    ::testing::Values(
        NormalCase{"PlainMeterWithGainsAndBuildNumber",
                   WithGainsAndBuild(Meter(0xAD, "QXA00001"), {1.0f, 0.5f, 12.3456f, 0.98765f}, 3),
                   {"SN : QXA00001", "Model : TX4-AX", "HW : 1.2.5AB", "FW : 1.1.7.B3", "ID : 0",
                    "Wavelength(Start) : 380", "Wavelength(End) : 780", "X-Gain : 1.000", "Y-Gain : 0.500",
                    "Z-Gain : 12.346", "L-Gain : 0.988"},
                   "TX4-AX"},
        NormalCase{"Code193ShowsItsFixtureAndIsRenamed", Meter(193, "QXB00001", FixtureFile(2, "AB12")),
                   {"SN : QXB00001", "Quadrant ID : 2", "Quadrant SN : AB12", "Model : RG-810", "HW : 1.2.5AB",
                    "FW : 1.1.7", "ID : 0", "Wavelength(Start) : 380", "Wavelength(End) : 780", "X-Gain : 1.000",
                    "Y-Gain : 1.000", "Z-Gain : 1.000", "L-Gain : 1.000"},
                   "RG-810"},
        NormalCase{"Code194WithoutFixtureFileShowsTheDefaultFixture", Meter(194, "QXC00001"),
                   {"SN : QXC00001", "Quadrant ID : 1", "Quadrant SN : 00001", "Model : RG-810V", "HW : 1.2.5AB",
                    "FW : 1.1.7", "ID : 0", "Wavelength(Start) : 380", "Wavelength(End) : 780", "X-Gain : 1.000",
                    "Y-Gain : 1.000", "Z-Gain : 1.000", "L-Gain : 1.000"},
                   "RG-810V"},
        NormalCase{"Code197IsRenamedButShowsNoFixture", Meter(197, "QXD00001", FixtureFile(2, "AB12")),
                   {"SN : QXD00001", "Model : RG-810V", "HW : 1.2.5AB", "FW : 1.1.7", "ID : 0",
                    "Wavelength(Start) : 380", "Wavelength(End) : 780", "X-Gain : 1.000", "Y-Gain : 1.000",
                    "Z-Gain : 1.000", "L-Gain : 1.000"},
                   "RG-810V"}),
    [](const auto& info) { return std::string(info.param.name); });

// Top nodes follow plug order, not serial order: QXB00001 comes before QXA00001.
TEST_F(DeviceViewTest, NormalViewListsEveryMeterInListOrder) {
    Plug({Meter(0xAD, "QXB00001"), Meter(193, "QXA00001", FixtureFile(1, "Q1")), Meter(0xA5, "QXC00001")});
    view.RefreshList();
    EXPECT_EQ(TopTitles(tree()), (Lines{"QXB00001", "QXA00001", "QXC00001"}));
    EXPECT_EQ(view.treeBuilder().shownCount(), 3);
    EXPECT_EQ(view.deviceItems().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Grouped view

TEST_F(DeviceViewTest, GroupedViewLeadsWithTheFixtureAndRenamesNothing) {
    // The grouped view puts the two quadrant lines before SN and leaves the record's model as
    // "TX6-K", while RefreshList renames the same code 193 meter to "RG-810".
    Plug({Meter(193, "QXA00001", FixtureFile(1, "Q1"))});
    view.RefreshGrouped();
    ASSERT_EQ(TopTitles(tree()), Lines{"QXA00001"});
    EXPECT_EQ(ChildLines(*tree().topLevelItem(0)),
              (Lines{"Quadrant ID : 1", "Quadrant SN : Q1", "SN : QXA00001", "Model : TX6-K", "HW : 1.2.5AB",
                     "FW : 1.1.7", "ID : 0", "Wavelength(Start) : 380", "Wavelength(End) : 780", "X-Gain : 1.000",
                     "Y-Gain : 1.000", "Z-Gain : 1.000", "L-Gain : 1.000"}));
    EXPECT_EQ(list.Head()->modelName, "TX6-K");

    // Once the normal view has renamed the record, every later view shows the new name.
    view.RefreshList();
    // Refreshing the list twice must still leave a single renamed record.
    view.RefreshList();
    view.RefreshGrouped();
    // Index 3 is the Model line because Quadrant ID, Quadrant SN and SN come before it.
    EXPECT_EQ(ChildLines(*tree().topLevelItem(0)).at(3), "Model : RG-810");
}

struct GroupedCase {
    const char* name;
    std::vector<SimulatedMeterConfig> meters;
    // Expected top-level serials of the grouped view, in order.
    Lines titles;
};

void PrintTo(const GroupedCase& c, std::ostream* os) { *os << c.name; }

class GroupedViewTest : public DeviceViewTest, public ::testing::WithParamInterface<GroupedCase> {};

TEST_P(GroupedViewTest, ShowsTheFixtureMetersInTheOrderOfTheirPlaces) {
    Plug(GetParam().meters);
    view.RefreshGrouped();
    EXPECT_EQ(TopTitles(tree()), GetParam().titles);
}

// Meters are sorted by fixture ID 1, 2, 3 whatever their plug order. ID 0 and meters without a
// fixture are left out. When the first meter in the list has no fixture, the tree stays empty even
// though a later meter has one.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GroupedViewTest,
    ::testing::Values(
        GroupedCase{"OrderedByFixtureId",
                    {Meter(193, "QXA00002", FixtureFile(2, "Q2")), Meter(193, "QXB00001", FixtureFile(1, "Q1")),
                     Meter(194, "QXC00003", FixtureFile(3, "Q3"))},
                    {"QXB00001", "QXA00002", "QXC00003"}},
        GroupedCase{"LeavesOutIdZeroAndMetersWithoutFixture",
                    {Meter(193, "QXA00001", FixtureFile(1, "Q1")), Meter(0xAD, "QXB00000"),
                     Meter(194, "QXC00000", FixtureFile(0, "Q0"))},
                    {"QXA00001"}},
        GroupedCase{"EmptyWhenTheFirstMeterHasNoFixture",
                    {Meter(0xAD, "QXA00000"), Meter(193, "QXB00001", FixtureFile(1, "Q1"))},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(DeviceViewTest, SelectedDeviceIsTheMeterOfASelectedTopNodeOnly) {
    Plug({Meter(0xAD, "QXA00001"), Meter(193, "QXB00001", FixtureFile(1, "Q1"))});
    view.RefreshList();
    // Nothing is current yet, so no device is selected.
    EXPECT_EQ(view.SelectedDevice(), nullptr);

    tree().setCurrentItem(Node("QXB00001"));
    // Next of the head is the second record in list order, which is QXB00001, the meter plugged
    // second.
    EXPECT_EQ(view.SelectedDevice(), list.Next(*list.Head()));

    tree().setCurrentItem(Node("SN : QXB00001"));
    // A detail line under a meter selects no device.
    EXPECT_EQ(view.SelectedDevice(), nullptr);
}

// After the meter is detached and the list is polled, the list is empty, yet the selected node
// still yields its record. Only the next RefreshList clears both the tree and the selection.
TEST_F(DeviceViewTest, AMeterPulledOutStaysReadableUntilTheNextRefresh) {
    Plug({Meter(0xAD, "QXA00001")});
    view.RefreshList();
    tree().setCurrentItem(Node("QXA00001"));

    bridge.Detach("BR-QXA00001");
    list.MonitorPoll();
    ASSERT_EQ(list.Count(), 0);
    const auto selected = view.SelectedDevice();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->meterSerial, "QXA00001");

    view.RefreshList();
    EXPECT_EQ(tree().topLevelItemCount(), 0);
    EXPECT_EQ(view.SelectedDevice(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Mount target

struct MountCase {
    const char* name;
    // The fixture place number passed to FindMountTarget.
    int key;
    QString selectedText;  ///< empty: nothing selected
    std::string expectedSerial;  ///< empty: none
};

void PrintTo(const MountCase& c, std::ostream* os) { *os << c.name; }

// The chooser is a member, built after the base fixture's members and so before any Plug or
// refresh. It keeps the tree and the view's device item list for later lookups.
class MountTargetTest : public DeviceViewTest, public ::testing::WithParamInterface<MountCase> {
protected:
    // Created before the first refresh, as the main window does, and following the frame's list.
    MountTargetChooser chooser{tree(), view.deviceItems()};
};

TEST_P(MountTargetTest, FixturePlaceFirstThenTheSelectedMeter) {
    const MountCase& c = GetParam();
    // Code 197 belongs to the fixture family but takes no fixture place.
    Plug({Meter(0xAD, "QXA00001"), Meter(193, "QXB00001", FixtureFile(1, "Q1")),
          Meter(197, "QXC00001", FixtureFile(2, "Q2")), Meter(0xAD, "QXA000012")});
    view.RefreshList();
    // An empty selectedText means nothing is selected.
    if (!c.selectedText.isEmpty()) tree().setCurrentItem(Node(c.selectedText));

    const auto target = chooser.FindMountTarget(c.key);
    // An empty string stands for no target, so a null target and an expected "" compare equal.
    EXPECT_EQ(target ? target->meterSerial : "", c.expectedSerial);
}

// With key 3 no meter holds the place, so a selected top node decides. Selecting "QXA000012" must
// yield serial "QXA00001", its first eight characters.
INSTANTIATE_TEST_SUITE_P(
    Choices, MountTargetTest,
    ::testing::Values(MountCase{"FixturePlaceBeatsTheSelection", 1, "QXA00001", "QXB00001"},
                      MountCase{"FixturePlaceWithoutSelection", 1, "", "QXB00001"},
                      MountCase{"SelectedMeterWhenNoMeterHasThePlace", 2, "QXA00001", "QXA00001"},
                      MountCase{"NoneWithoutPlaceOrSelection", 2, "", ""},
                      MountCase{"NoneForASelectedDetailLine", 2, "SN : QXA00001", ""},
                      MountCase{"TheFirstEightCharactersNameTheMeter", 3, "QXA000012", "QXA00001"}),
    [](const auto& info) { return std::string(info.param.name); });

// Building a chooser after a refresh leaves the tree with no top nodes, although one meter had
// been shown.
TEST_F(DeviceViewTest, ChooserStartsFromAnEmptyTree) {
    Plug({Meter(0xAD, "QXA00001")});
    view.RefreshList();
    MountTargetChooser chooser{tree(), view.deviceItems()};
    EXPECT_EQ(tree().topLevelItemCount(), 0);
}

}  // namespace
}  // namespace quavix
