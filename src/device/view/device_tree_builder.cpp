/// @brief Fills the device tree with the attached meters and tells which meter a node stands for.
#include "device/view/device_tree_builder.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <iterator>
#include <string>

namespace quavix {

namespace {

// Device texts are 8-bit: Latin-1 keeps every byte, so a serial compares equal only to itself.
QString Text(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

QString Gain(float value) { return QString::number(value, 'f', 3); }

QStringList QuadrantLines(const DeviceRecord& r) {
    return {"Quadrant ID : " + QString::number(r.fixtureInfo.id), "Quadrant SN : " + Text(r.fixtureInfo.serial)};
}

QString SerialLine(const DeviceRecord& r) { return "SN : " + Text(r.meterSerial); }

// The lines after the serial number and the fixture, the same in both views.
QStringList IdentityLines(const DeviceRecord& r) {
    // The version texts begin with "HWVer:" and "FWVer:", which the labels replace.
    constexpr int kVersionPrefix = 6;
    return {
        "Model : " + Text(r.modelName),
        "HW : " + Text(r.hwVersionText).mid(kVersionPrefix),
        "FW : " + Text(r.fwVersionText).mid(kVersionPrefix),
        "ID : " + QString::number(r.idNumber),
        "Wavelength(Start) : " + QString::number(r.wavelengthStart),
        "Wavelength(End) : " + QString::number(r.wavelengthEnd),
        "X-Gain : " + Gain(r.gainX),
        "Y-Gain : " + Gain(r.gainY),
        "Z-Gain : " + Gain(r.gainZ),
        "L-Gain : " + Gain(r.gainL),
    };
}

}  // namespace

DeviceTreeBuilder::DeviceTreeBuilder(QTreeWidget& tree) : tree_(tree) { tree_.clear(); }

QString DeviceTreeBuilder::NodeTitle(const DeviceRecord& record) { return Text(record.meterSerial); }

bool DeviceTreeBuilder::HasQuadrant(const DeviceRecord& record) { return record.modelCode == 193 || record.modelCode == 194; }

void DeviceTreeBuilder::BuildNormal(const DeviceItems& list) {
    tree_.clear();
    if (list.empty()) return;
    shownCount_ = 0;
    for (const auto& record : list) {
        QStringList lines{SerialLine(*record)};
        if (HasQuadrant(*record)) lines << QuadrantLines(*record);
        AddNode(*record, lines << IdentityLines(*record));
        ++shownCount_;
    }
}

void DeviceTreeBuilder::BuildGrouped(const DeviceItems& list) {
    tree_.clear();
    if (list.empty() || !HasQuadrant(*list.front())) return;
    // A fixture numbers its places 1, 2, ... so there are no more IDs than meters.
    shownCount_ = static_cast<int>(list.size());
    for (int id = 1; id <= shownCount_; ++id) {
        for (const auto& record : list) {
            if (record->fixtureInfo.id == id)
                AddNode(*record, QuadrantLines(*record) << SerialLine(*record) << IdentityLines(*record));
        }
    }
}

std::shared_ptr<DeviceRecord> DeviceTreeBuilder::Selected(const DeviceItems& list) const {
    const QTreeWidgetItem* node = tree_.selectedItems().value(0);
    if (node == nullptr) return nullptr;
    const auto shown = list.begin() + std::min<std::ptrdiff_t>(shownCount_, std::ssize(list));
    const auto found = std::find_if(list.begin(), shown, [&](const auto& r) { return NodeTitle(*r) == node->text(0); });
    return found == shown ? nullptr : *found;
}

void DeviceTreeBuilder::AddNode(const DeviceRecord& record, const QStringList& lines) {
    auto* node = new QTreeWidgetItem(&tree_, QStringList{NodeTitle(record)});
    for (const QString& line : lines) new QTreeWidgetItem(node, QStringList{line});
}

}  // namespace quavix
