// A drawing pass allocates nothing: the global allocation functions of this test program
// are replaced by counting ones (forwarding to malloc and free) while a pass draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/graph/outline.h"
#include "tests/support/complete.h"
#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

TEST(DrawingPass, AllocatesNothing) {
  const std::vector<DemoPicture> pictures = DemoPictures();
  for (Adapter adapter : {Adapter::Vga, Adapter::Cga, Adapter::Herc}) {
    for (const DemoPicture& p : pictures) {
      SCOPED_TRACE(p.Name);
      TestPicture t(adapter);
      t.options.LoadPalette = true;
      t.options.Caption = "File: C:\\SAMPLES\\X.WPG";
      t.Load(p.Data);
      allocations = 0;
      counting = true;
      bool drawn = t.Draw();
      t.options.Caption = {};
      drawn = t.Draw() && drawn;  // a redraw too
      counting = false;
      EXPECT_TRUE(drawn);
      EXPECT_EQ(t.reader.RecordType, 16);  // the whole picture was drawn
      EXPECT_EQ(allocations, 0);
    }
  }
}

// Complete rendering too, with FreeType working within its arena: a second pass of the same
// pictures needs no more of it.
TEST(DrawingPass, CompleteAllocatesNothing) {
  std::vector<DemoPicture> pictures = DemoPictures();
  pictures.push_back({"EveryCompleteRecord", EveryCompleteRecord()});
  for (const DemoPicture& p : pictures) {
    SCOPED_TRACE(p.Name);
    CompletePicture t;
    t.picture.Load(p.Data);
    t.picture.options.Caption = "File: C:\\SAMPLES\\X.WPG";
    allocations = 0;
    counting = true;
    bool drawn = t.picture.Draw();
    counting = false;
    const size_t peak = OutlineArenaPeak(t.picture.graph);
    t.picture.options.Caption = {};
    counting = true;
    drawn = t.picture.Draw() && drawn;  // a redraw too
    counting = false;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(t.picture.reader.RecordType, 16);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(OutlineArenaPeak(t.picture.graph), peak);
  }
}

TEST(DrawingPass, CountingSeesAllocations) {
  allocations = 0;
  counting = true;
  std::vector<int>* v = new std::vector<int>(100);
  counting = false;
  delete v;
  EXPECT_EQ(allocations, 2);
}

}  // namespace
