// The base of every persistent record. A record registers, per file version, which of its members
// belong to the file and how wide they are; the base moves the bytes. A file holds no names or
// tags: a field count, the raw fields in registration order, a string count and the strings.
//
// Registrations are kept as offsets from the record into one shared, immutable layout per record
// class and version, so a record costs one pointer for them, and copying a record (by its class's
// ordinary copy) leaves the copy's registrations pointing at the copy's own members.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_file.h"

class cDataRecord;

// One registered raw field: its owner, where its first byte lies, element count and width (1, 2, 4, 8).
struct cFieldDesc {
  cDataRecord* owner;
  void* address;
  std::int32_t count;
  std::int8_t width;
};

// One registered string field.
struct cStringDesc {
  cDataRecord* owner;
  std::string* string;
};

struct cFieldLayout;

class cDataRecord {
 public:
  cDataRecord();
  cDataRecord(const cDataRecord& other) = default;
  cDataRecord& operator=(const cDataRecord& other) = default;
  virtual ~cDataRecord() = default;

  // Called on a record before it is copied; no record class needs it.
  virtual void VersionHook(int /*version*/) {}
  // Registers the fields as files of `version` lay them out (after ClearFieldList). Only ever
  // called through RegisterFields.
  virtual void BuildFields(int /*version*/) {}
  // The record body. Derived classes that store more call the base first, then check Failed().
  virtual void Read(cDataFile* file);
  virtual void Write(cDataFile* file);

  void ReadStrings(cDataFile* file);
  void WriteStrings(cDataFile* file);

  // Loads the file (1) or leaves it unread (0: missing, too new, truncated or broken).
  int Load(const char* fileName);
  // Saves at DATA_VERSION (1), or 0 with the old file left as it was.
  int Save(const char* fileName);

  // Registers DATA_VERSION and sets every field to zero bytes and every string empty.
  void Clear();
  // Copies the registered fields and strings of a record of the same class.
  void Assign(cDataRecord& other);
  // Removes every CR byte from every registered string.
  void StripCR();

  // Runs BuildFields(version) and makes its registrations this record's layout.
  void RegisterFields(int version);

  int GetFieldCount() const;
  cFieldDesc GetField(int i);
  int GetStringCount() const;
  cStringDesc GetStringField(int i);

 protected:
  void AddField1(void* address, int count = 1) { AddField(address, count, 1); }
  void AddField2(void* address, int count = 1) { AddField(address, count, 2); }
  void AddField4(void* address, int count = 1) { AddField(address, count, 4); }
  void AddField8(void* address, int count = 1) { AddField(address, count, 8); }
  void AddString(std::string* s);
  void ClearFieldList();

 private:
  void AddField(void* address, int count, int width);
  const cFieldLayout* m_pLayout;
};

// Descriptor sizes of the original 32-bit layout, used in the report line of a field or string
// count that the record does not register.
constexpr int kFieldDescSize = 16;
constexpr int kStringDescSize = 8;
