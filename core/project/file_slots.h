#pragma once

// The places a project file's values stream into (core/project/project_stream.cpp): a slot
// takes the value at one place, a frame the items of the array or object that a slot opened.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/project/file_value.h"

namespace tilemond {

class Frame;

class Slot {
 public:
  Slot() = default;
  virtual ~Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  // The key of this slot comes again: what the earlier value left goes, as the later value of
  // a repeated key is the one read.
  virtual void clear() = 0;
  // A value other than an array or object; its text may be moved from.
  virtual void scalar(FileValue& value) = 0;
  // An array or object (`kind`) begins here: the frame that takes its items, or nullptr when no
  // check looks at them.
  virtual Frame* open(FileKind kind) = 0;
};

class Frame {
 public:
  Frame() = default;
  virtual ~Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  // The slot of the next item of an array (`key` null) or of the value of `key` in an object;
  // nullptr skips it.
  virtual Slot* item(const std::string* key) = 0;
  // The array or object ends.
  virtual void close() {}
};

// A value as FileValue keeps it: the first `keep` items of an array, each without what it
// holds.
class ValueSlot final : public Slot, public Frame {
 public:
  explicit ValueSlot(FileValue& target, std::size_t keep = 0) : target_(&target), keep_(keep) {}
  void clear() override { target_->reset(); }
  void scalar(FileValue& value) override;
  Frame* open(FileKind kind) override;
  Slot* item(const std::string* key) override;

 private:
  // An item of the array, its kind and value alone.
  class Item final : public Slot {
   public:
    FileValue* target = nullptr;
    void clear() override { target->reset(); }
    void scalar(FileValue& value) override;
    Frame* open(FileKind kind) override {
      target->kind = kind;
      return nullptr;
    }
  };

  FileValue* target_;
  std::size_t keep_;
  Item item_;
};

// An object: the slots of the keys its place knows; of the other keys only the first name in
// the order of their bytes is kept.
class ObjectSlot final : public Slot, public Frame {
 public:
  ObjectSlot(FileObject& shape, std::vector<std::pair<std::string, Slot*>> members)
      : shape_(shape), members_(std::move(members)) {}
  void clear() override;
  void scalar(FileValue& value) override { shape_.kind = value.kind; }
  Frame* open(FileKind kind) override {
    shape_.kind = kind;
    return kind == FileKind::kObject ? this : nullptr;
  }
  Slot* item(const std::string* key) override;

 private:
  FileObject& shape_;
  std::vector<std::pair<std::string, Slot*>> members_;
};

// Each item of an array of one shape is taken into the compact `kept` items when it has the
// shape (returning true), else left as it is, to be the list's odd item. A lot is taken only
// when LotProblem finds none in it.
bool Take(FileValue& item, std::vector<std::uint8_t>& flags);
bool Take(FileValue& item, std::vector<std::int32_t>& presses);
bool Take(FileValue& item, std::vector<DeniedCell>& pairs);
bool Take(FileValue& item, std::vector<StudEdit>& edits);
bool Take(FileValue& item, std::vector<InventoryLot>& lots);
bool Take(FileValue& item, FileRows& rows);

// An array of many items of one shape (FileList): each item is first read as a FileValue of
// `keep` items, then taken compactly; the first that is not of the shape is kept whole and the
// items after it only counted.
template <typename Items>
class ListSlot final : public Slot, public Frame {
 public:
  explicit ListSlot(FileList<Items>& list, std::size_t keep = 0)
      : list_(list), itemSlot_(item_, keep) {}
  void clear() override {
    list_ = FileList<Items>{};
    pending_ = false;
  }
  void scalar(FileValue& value) override { list_.kind = value.kind; }
  Frame* open(FileKind kind) override {
    list_.kind = kind;
    return kind == FileKind::kArray ? this : nullptr;
  }
  Slot* item(const std::string* /*key*/) override {
    commit();
    ++list_.items;
    if (list_.odd) return nullptr;
    item_.reset();
    pending_ = true;
    return &itemSlot_;
  }
  void close() override { commit(); }

 private:
  void commit() {
    if (!pending_) return;
    pending_ = false;
    if (!Take(item_, list_.kept)) list_.odd = std::move(item_);
  }

  FileList<Items>& list_;
  FileValue item_;
  ValueSlot itemSlot_;
  bool pending_ = false;
};

}  // namespace tilemond
