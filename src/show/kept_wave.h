// The sine of every particle's index over 20 as glibc's libm gives it: the
// double of std::sin(i / 20.0), for the heights of the wave. Kept, as the
// degree tables are, so that no build depends on its system's library for
// the wave (tests/show_motions_test.cpp checks them against glibc on
// x86-64), and so that the program needs no maths library at all.
#pragma once

#include <array>

#include "particles/particle.h"

namespace show {

// clang-format off
constexpr std::array<double, PARTICLE_COUNT> KEPT_WAVE_SINES = {
    0x0p+0, 0x1.996dea2ff643cp-5, 0x1.98eaecb8bcb2cp-4, 0x1.320c9e9dfed22p-3,
    0x1.96dff233dd2bcp-3, 0x1.faaeed4f31577p-3, 0x1.2e9cd95baba33p-2, 0x1.5f209a5390a8bp-2,
    0x1.8ec3ae92b676bp-2, 0x1.bd679adf94625p-2, 0x1.eaee8744b05fp-2, 0x1.0b9da914968d4p-1,
    0x1.2118d17a54159p-1, 0x1.35dafe193d7abp-1, 0x1.49d6e694619b8p-1, 0x1.5cffc16bf8f0dp-1,
    0x1.6f494c2bffecdp-1, 0x1.80a7d34468083p-1, 0x1.91103985da841p-1, 0x1.a077ff3e4266fp-1,
    0x1.aed548f090ceep-1, 0x1.bc1ee5a36f2c1p-1, 0x1.c84c54c2d6338p-1, 0x1.d355cb90c6298p-1,
    0x1.dd343a21a55c4p-1, 0x1.e5e14fe11418cp-1, 0x1.ed577f9c51e4bp-1, 0x1.f392030f9e1bep-1,
    0x1.f88cddf44e102p-1, 0x1.fc44e08da43dcp-1, 0x1.feb7a9b2c6d8bp-1, 0x1.ffe3a85487b68p-1,
    0x1.ffc81c7e042c5p-1, 0x1.fe6517cf78ac8p-1, 0x1.fbbb7d72f98b6p-1, 0x1.f7cd018b18246p-1,
    0x1.f29c281bd15fp-1, 0x1.ec2c436e78275p-1, 0x1.e48171f1a3857p-1, 0x1.dba09b967c778p-1,
    0x1.d18f6ead1b446p-1, 0x1.c6545c41f67fdp-1, 0x1.b9f693feb72fbp-1, 0x1.ac7dff91153eap-1,
    0x1.9df33d9aad708p-1, 0x1.8e5f9c2d0e3a9p-1, 0x1.7dcd12d582f24p-1, 0x1.6c463c3c6c9e8p-1,
    0x1.59d64f5c3d19bp-1, 0x1.468918546bf7cp-1, 0x1.326af0dcfcab1p-1, 0x1.1d88b85f6a6a5p-1,
    0x1.07efcbba085bbp-1, 0x1.e35bf96636804p-2, 0x1.b5a312424a70cp-2, 0x1.86d2239c183fbp-2,
    0x1.57072235de5c8p-2, 0x1.2660a2d5523d7p-2, 0x1.e9fb8d64830e3p-3, 0x1.85fc4f16aab46p-3,
    0x1.210386db6d55bp-3, 0x1.76a3a0f20efbep-4, 0x1.54a0f8298102ep-5, -0x1.137d1a3ee270dp-7,
    -0x1.de33739e82d32p-5, -0x1.bb2ad2464a48cp-4, -0x1.43102cab70c87p-3, -0x1.a7bc388e85781p-3,
    -0x1.05ac910ff4c6cp-2, -0x1.36d396183e89cp-2, -0x1.6733b7eba621fp-2, -0x1.96ae0258a35dp-2,
    -0x1.c524143f0d1f1p-2, -0x1.f27833006c351p-2, -0x1.0f46aec2e1b41p-1, -0x1.24a3af6750621p-1,
    -0x1.39456ffecc09dp-1, -0x1.4d1ebceb4d02bp-1, -0x1.6022e2d1fb3cbp-1, -0x1.7245b6bb9d44p-1,
    -0x1.837b9dddc1eaep-1, -0x1.93b99507a942bp-1, -0x1.a2f537ae2c8b8p-1, -0x1.b124c69222dbcp-1,
    -0x1.be3f2dfd012d8p-1, -0x1.ca3c0b8fb837p-1, -0x1.d513b3a018a25p-1, -0x1.debf36214edeap-1,
    -0x1.e7386314528efp-1, -0x1.ee79ce7d726a9p-1, -0x1.f47ed3dc7408p-1, -0x1.f94399250f48dp-1,
    -0x1.fcc51135decb9p-1, -0x1.ff00fdcc31acep-1, -0x1.fff5f0f37ec52p-1, -0x1.ffa34def8e46p-1,
    -0x1.fe0949a0c3ep-1, -0x1.fb28ea6249473p-1, -0x1.f70407622eba4p-1, -0x1.f19d4773ecf93p-1,
    -0x1.eaf81f5e09933p-1, -0x1.e318cfa3f37c9p-1, -0x1.da0461cd822bcp-1, -0x1.cfc0a52dd4e96p-1,
    -0x1.c4542b2ba24d7p-1, -0x1.b7c6430d58da3p-1, -0x1.aa1ef54bc123bp-1, -0x1.9b66fe6e1fa88p-1,
    -0x1.8ba7c9732057p-1, -0x1.7aeb69ca1f74fp-1, -0x1.693c94e0ab057p-1, -0x1.56a69b485ccd3p-1,
    -0x1.433561796f5bbp-1, -0x1.2ef55836b00b5p-1, -0x1.19f37497ac7ap-1, -0x1.043d27be3362fp-1,
    -0x1.dbc0ac78edfd8p-2, -0x1.add69e62a3979p-2, -0x1.7ed98640bbd1bp-2, -0x1.4ee7751775a0ap-2,
    -0x1.1e1f18ab0a2cp-2, -0x1.d93f4fbc9f8aap-3, -0x1.75119d733fb7bp-3, -0x1.0ff5344d8f4dap-3,
    -0x1.54558dbbecd1dp-4, -0x1.0fcddc3f512bcp-5, 0x1.137a9c2cb3e7ep-6, 0x1.11782af1a50f8p-4,
    0x1.dd62b2f352a2cp-4, 0x1.540de2339778ep-3, 0x1.b890d40c6cb3cp-3, 0x1.0dfcef5231a47p-2,
    0x1.3f04b2fe90983p-2, 0x1.6f405596a6e7ap-2, 0x1.9e90fa43588fcp-2, 0x1.ccd85a8a95e06p-2,
    0x1.f9f8d9aea10fbp-2, 0x1.12eacbd05c10fp-1, 0x1.282941bd81abfp-1, 0x1.3caa36bafacdfp-1,
    0x1.50608c26d0a08p-1, 0x1.633fa505efbf4p-1, 0x1.753b6e1646386p-1, 0x1.86486588c1c51p-1,
    0x1.965ba25e3c90fp-1, 0x1.a56adb62a27b9p-1, 0x1.b36c6dc1d7445p-1, 0x1.c0576332278a7p-1,
    0x1.cc2377b0529f6p-1, 0x1.d6c91ec981d38p-1, 0x1.e041886fcae3p-1, 0x1.e886a556264c2p-1,
    0x1.ef932ad10f80dp-1, 0x1.f562963953cbcp-1, 0x1.f9f12fcee5458p-1, 0x1.fd3c0d19d91a6p-1,
    0x1.ff4112c80b72fp-1, 0x1.fffef60637603p-1, 0x1.ff753d53a5fa9p-1, 0x1.fda440cfed40fp-1,
    0x1.fa8d2a028cf7bp-1, 0x1.f631f31c8d9d7p-1, 0x1.f09565b49b467p-1, 0x1.e9bb18fe6b9cbp-1,
    0x1.e1a76f7e93333p-1, 0x1.d85f943c427efp-1, 0x1.cde97772b614fp-1, 0x1.c24bcac477d66p-1,
    0x1.b58dfcf2df799p-1, 0x1.a7b8351c9013ap-1, 0x1.98d34d85fd9fcp-1, 0x1.88e8cdef511cfp-1,
    0x1.7802e57b4b12dp-1, 0x1.662c642b0b6ccp-1, 0x1.5370b3f2ea203p-1, 0x1.3fdbd16ccddc8p-1,
    0x1.2b7a442cad2ddp-1, 0x1.165916bc22614p-1, 0x1.0085ce423378p-1, 0x1.d41cc3b94a2ffp-2,
    0x1.a6026360c2f91p-2, 0x1.76d9fb6d5688ep-2, 0x1.46c1b899fd917p-2, 0x1.15d8611b5807p-2,
    0x1.c87a81dd59ba9p-3, 0x1.64202ba69e2bfp-3, 0x1.fdc3ebece2c5p-4, 0x1.320151ff68f3ap-4,
    0x1.95ebaa84441e2p-6, -0x1.9d31af2125379p-6, -0x1.33d1a94a4277ap-4, -0x1.ff91f03d9626p-4,
    -0x1.650570815b6e9p-3, -0x1.c95d76b6e084ap-3, -0x1.16486aeb1a154p-2, -0x1.47300a1c35344p-2,
    -0x1.77464e0b36e02p-2, -0x1.a66c71ca66391p-2, -0x1.d4844a120b67p-2, -0x1.00b82c4727162p-1,
    -0x1.1689ef5f34f52p-1, -0x1.2ba9782c91c87p-1, -0x1.400942955e6d4p-1, -0x1.539c45307b05p-1,
    -0x1.6655f99d0663fp-1, -0x1.782a648605b2ap-1, -0x1.890e1d4d1362fp-1, -0x1.98f655572db06p-1,
    -0x1.a7d8def6f8d9fp-1, -0x1.b5ac33f00854ep-1, -0x1.c2677b8f04315p-1, -0x1.ce029052c454bp-1,
    -0x1.d8760522c25dp-1, -0x1.e1bb2a0f8c48dp-1, -0x1.e9cc109a2d825p-1, -0x1.f0a38f7fd16dfp-1,
    -0x1.f63d460731b8dp-1, -0x1.fa959ecdb37a1p-1, -0x1.fda9d21268468p-1, -0x1.ff77e77d7b9c2p-1,
    -0x1.fffeb762e93ebp-1, -0x1.ff3deb7fae037p-1, -0x1.fd35ff30fa01p-1, -0x1.f9e83f2540ce9p-1,
    -0x1.f556c8875a583p-1, -0x1.ef8487a43c79ep-1, -0x1.e875360c2af8p-1, -0x1.e02d583090311p-1,
    -0x1.d6b23a8004f4ap-1, -0x1.cc09ee0260feep-1, -0x1.c03b4476ff6d2p-1, -0x1.b34dcbf7b3118p-1,
    -0x1.a549ca23355e4p-1, -0x1.963836d227cdbp-1, -0x1.8622b65a0ad03p-1, -0x1.75139361d62edp-1,
    -0x1.6315b84c25908p-1, -0x1.5034a83b2fc63p-1, -0x1.3c7c77b300fe3p-1, -0x1.27f9c4deae8bdp-1,
    -0x1.12b9af7d765a5p-1, -0x1.f993a0f9e9534p-2, -0x1.cc70628b9f29ep-2, -0x1.9e268580d3399p-2,
    -0x1.6ed3a82eb4f98p-2, -0x1.3e96127b2fac8p-2, -0x1.0d8ca27cbc045p-2};
// clang-format on

}  // namespace show
