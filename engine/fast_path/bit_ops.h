// Bit operations on the 64-bit masks of a chunk, one bit per byte, bit i for byte i.
// Not a header of its own: included once per instruction set, inside that set's namespace and target
// region (see kernel_avx2.cpp), so that every function here is compiled for the set that runs it.

// Compiler builtins rather than <bit>: this code is compiled for several instruction sets, and a shared
// out-of-line helper could end up compiled for the wrong one.
QUORVEL_INLINE int popcount(std::uint64_t x) {
#if defined(__GNUC__)
    return __builtin_popcountll(x);
#else
    int n = 0;
    for (; x != 0; x &= x - 1) {
        ++n;
    }
    return n;
#endif
}

QUORVEL_INLINE int highestBit(std::uint64_t x) {
#if defined(__GNUC__)
    return 63 - __builtin_clzll(x);
#else
    int n = 63;
    while ((x >> n) == 0) {
        --n;
    }
    return n;
#endif
}

QUORVEL_INLINE std::uint64_t lowestBit(std::uint64_t x) {
    return x & (0 - x);
}

// Bit i is the parity of the bits 0..i: with quotation marks as input, set from an opening mark up to the
// byte before its closing one.
QUORVEL_INLINE std::uint64_t prefixXor(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Bits 0..bit of a mask with one bit set (all bits for bit 63).
QUORVEL_INLINE std::uint64_t upToAndIncluding(std::uint64_t bit) {
    return (bit << 1) - 1;
}
