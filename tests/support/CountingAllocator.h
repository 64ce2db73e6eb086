#pragma once

// The heap allocations a program makes through operator new, counted per thread by the replacement
// operators in CountingAllocator.cpp, which the program links (one program, one replacement).
namespace counting {

// Every operator new on the calling thread since it started. Other threads (an HTTP worker, a test
// runner's) never move it, so a difference across a stretch of code is that code's own.
long allocationsOnThisThread();
// Blocks allocated on the calling thread less blocks freed on it: what a stretch of code on one thread
// still holds at its end, whoever owns it.
long liveBlocksOnThisThread();

}  // namespace counting
