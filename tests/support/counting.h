// Heap allocations counted, for the tests that something allocates nothing. A test program
// that calls these links the global allocation functions of counting.cpp, which forward to
// malloc and free and count while counting is on.
#pragma once

void StartCounting();  // counts from 0
long StopCounting();   // the allocations since StartCounting
