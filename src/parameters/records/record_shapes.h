#pragma once
// The fixed-width records of the controller's parameter groups: for each
// group its command letters, how its records are numbered and how long and of
// which characters its data is. One table serves the parameter window (its
// fields bind to these shapes) and the virtual controller (it validates
// requests against them).

#include <QByteArray>

#include <optional>
#include <span>
#include <string_view>

namespace doralix::records {

// One parameter group, or one system item, as exchanged with the controller.
// A request is the letters, the record number (numberWidth decimal digits,
// none when numberWidth is 0) and, for a write, exactly dataLength characters
// of the alphabet. A read sends the letters and the number only, and the
// reply carries exactly dataLength characters.
struct RecordShape
{
    const char *name;          // unique name, also the key of a stored state
    const char *letters;       // the two command letters
    int numberWidth;           // digits of the record number; 0: the group has one record
    int firstNumber;           // first record number (inclusive)
    int lastNumber;            // last record number (inclusive)
    int dataLength;            // characters of data in a write and in a read reply
    const char *alphabet;      // characters the data may hold; nullptr: any printable ASCII
    int minValue = -1;         // when >= 0: the data read as a decimal number lies in [minValue, maxValue]
    int maxValue = -1;

    int RecordCount() const { return lastNumber - firstNumber + 1; }
    bool HasNumber() const { return numberWidth > 0; }
    bool AcceptsNumber(int number) const { return number >= firstNumber && number <= lastNumber; }
};

// Every fixed-width record shape, parameter groups first, then system items.
std::span<const RecordShape> AllRecordShapes();

// The shape a request with these letters and record number addresses: the
// group of those letters whose number range holds `number` (for system items,
// "AF" with the item number). nullptr when there is none.
const RecordShape *FindRecordShape(std::string_view letters, int number);
// The shape of a group that has these letters, whatever its numbers (the
// first one for "AF"); nullptr when no group uses them.
const RecordShape *FindAnyRecordShape(std::string_view letters);
// The shape called `name`, or nullptr.
const RecordShape *FindRecordShapeByName(std::string_view name);

// The record number as the command writes it ("07", "0012").
QByteArray FormatRecordNumber(const RecordShape &shape, int number);

// Why a record request or its data does not fit its shape.
enum class RecordError {
    None,
    UnknownRecord,   // no shape for these letters and this number
    BadNumber,       // record number missing or not decimal
    NumberOutOfRange,
    WrongLength,     // data neither empty (read) nor exactly dataLength
    BadCharacter,    // a data character outside the alphabet
    ValueOutOfRange, // decimal value outside [minValue, maxValue]
};

// Checks data of exactly the shape's length: alphabet and value range.
RecordError ValidateRecordData(const RecordShape &shape, const QByteArray &data);

// A request after its command letters, split into record number and data.
struct RecordRequest
{
    const RecordShape *shape = nullptr;
    int number = 0;          // the record number (firstNumber for groups without numbers)
    QByteArray data;         // empty for a read
    bool isWrite = false;
    RecordError error = RecordError::None;
};

// Parses `arguments` (what follows the letters) against the shapes of
// `letters`. On success error is None and shape is set.
RecordRequest ParseRecordRequest(std::string_view letters, const QByteArray &arguments);

} // namespace doralix::records
