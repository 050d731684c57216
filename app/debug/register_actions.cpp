// The register panel's actions: Read, Write, Dump, the Type field, the value field and the
// bit cells.
#include "app/debug/debug_feature.hpp"

#include "app/text/qt_text.hpp"
#include "core/text/white_space.hpp"
#include "core/register/hex_text.hpp"
#include "core/register/register_bits.hpp"
#include "core/register/register_commands.hpp"

namespace kelvo {

RegisterType DebugFeature::chosen_type() const
{
    return chosen_register_type(register_types_, context_.state.reg_type_index());
}

void DebugFeature::register_types_for_chip(ChipId chip)
{
    // Qualified, so it calls the free function rather than this member of the same name, which
    // would call itself.
    register_types_ = kelvo::register_types_for_chip(chip);
    QStringList names;
    for (RegisterType type : register_types_) {
        const std::string_view name = register_type_name(type);
        names << qs(name);
    }
    reg_type_list_.setStringList(names);
    AppState& s = context_.state;
    // The selection goes back to the first row, so the index and the address label below both
    // match the first type of the new chip.
    s.set_reg_type_index(0);
    // front() needs the chip to yield at least one type.
    const std::string_view label = register_address_label(register_types_.front());
    s.set_reg_address_label(qs(label));
}

void DebugFeature::set_register_bits(std::uint32_t value)
{
    const RegisterBits bits = register_bits(value);
    reg_bits_.set_values(QList<bool>(bits.begin(), bits.end()));
}

void DebugFeature::read_register()
{
    if (!require_port_open())
        return;
    AppState& s = context_.state;
    // Holds a value only when the field reads as hex.
    const auto address = is_hex_text(s.reg_address_text().toStdString());
    if (!address) {
        show_failure("Failed to read register: address is not a hex number (up to 8 digits)");
        return;
    }
    const RegisterType type = chosen_type();
    // The value field and bit view are blanked before the command goes out, so a value from an
    // earlier read is not taken for this one's reply; on_line fills them when the reply comes.
    s.set_reg_value_text(QString());
    s.set_reg_value_invalid(false);
    set_register_bits(0);
    // A read still waiting is replaced: a late reply to it is no longer matched.
    pending_read_ = PendingRegisterRead::start(type, *address, context_.now_ms());
    s.set_reg_reading(true);
    send_line(register_read_command(type, *address));
}

void DebugFeature::write_register()
{
    if (!require_port_open())
        return;
    AppState& s = context_.state;
    const std::string address_text = s.reg_address_text().toStdString();
    const std::string value_text = s.reg_value_text().toStdString();
    // Blank fields, even ones holding only spaces, are caught first, so they get their own message
    // rather than the hex one.
    if (trim_white_space(address_text).empty() || trim_white_space(value_text).empty()) {
        show_failure("Please input both offset and value!");
        return;
    }
    const auto address = is_hex_text(address_text);
    const auto value = is_hex_text(value_text);
    if (!address || !value) {
        show_failure("Failed to write register: offset and value must be hex (up to 8 digits)");
        return;
    }
    send_line(register_write_command(chosen_type(), *address, *value));
    // The field and bits show the written value at once, without reading it back from the board.
    s.set_reg_value_text(qs(hex_upper8(*value)));
    set_register_bits(*value);
}

void DebugFeature::dump_registers()
{
    if (!require_port_open())
        return;
    // Holds no command for a type that cannot be dumped.
    const auto command = register_dump_command(chosen_type());
    if (!command) {
        show_failure("Only WiFi mac/bb/rf registers are supported to be dumped!");
        return;
    }
    send_line(*command);
}

void DebugFeature::register_type_selected(int row)
{
    // The type a read of that row would use.
    context_.state.set_reg_address_label(qs(register_address_label(chosen_register_type(register_types_, row))));
}

void DebugFeature::register_bit_clicked(int cell)
{
    // The value is what the cells show, whatever the value field says.
    const QList<bool>& shown = reg_bits_.values();
    const std::span<const bool> cells(shown.constData(), static_cast<std::size_t>(shown.size()));
    // The cells are read back into a number and the clicked cell's bit flipped, so the field is
    // rewritten from the cells.
    const std::uint32_t value = flip_register_bit(register_value_from_bits(cells), cell);
    AppState& s = context_.state;
    // The text is now written from the bits, so any invalid mark from earlier typing no longer
    // applies.
    s.set_reg_value_invalid(false);
    s.set_reg_value_text(qs(hex_upper8(value)));
    set_register_bits(value);
}

void DebugFeature::register_value_edited(const QString& text)
{
    const std::string typed = text.toStdString();
    AppState& s = context_.state;
    if (const auto value = is_hex_text(typed)) {
        s.set_reg_value_invalid(false);
        // The typed text is left as it stands; only the bits follow it.
        set_register_bits(*value);
        return;
    }
    // The bit view keeps its last value until the text reads as hex again.
    s.set_reg_value_invalid(!trim_white_space(typed).empty());
}

} // namespace kelvo
