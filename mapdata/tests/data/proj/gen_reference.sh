#!/usr/bin/env bash
# Writes reference.csv beside this script: points taken through PROJ's cct
# with pipelines that reproduce each conversion of the geodesy code. Run once
# (PROJ 9.1.1, Debian's proj-bin); the table is committed.
#
# Row: kind,a1,a2,a3,a4,in1,in2,in3,out1,out2,out3
#   gk_fwd       a1 zone argument (0: derived), a2 zone used;
#                in WGS-84 lat, lon (deg), h; out easting, northing, Krasovsky h
#   gk_inv       as gk_fwd, in easting, northing, h; out WGS-84 lat, lon, h
#   shift_fwd    in WGS-84 lat, lon, h; out Pulkovo 1942 lat, lon, h
#   shift_inv    in Pulkovo 1942 lat, lon, h; out WGS-84 lat, lon, h
#   tm_fwd       a1 zone argument (0: a2 is the central meridian), a2 central
#                meridian (deg); in lat, lon; out easting, northing
#   tm_inv       as tm_fwd; in easting, northing; out lat, lon
#   datum_to     in Krasovsky lat, lon, h; out WGS-84 lat, lon, h (Datum family)
#   datum_from   in WGS-84 lat, lon, h; out Krasovsky lat, lon, h (Datum family)
#   gost_fwd     a1 zone argument (0: derived), a2 zone used; in lat, lon;
#                out x northing, y easting
#   gost_inv     as gost_fwd; in x, y; out lat, lon
#   lcc_fwd      a1 ellipsoid (k Krasovsky, w WGS-84, c Clarke 1866),
#                a2..a4 phi1, phi2, phi0; lambda0 in in3; in lat, lon; out x, y
#   lcc_inv      as lcc_fwd; in x, y, lambda0; out lat, lon
set -euo pipefail
cd "$(dirname "$0")"
out=reference.csv
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

deg_in="+step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad"
deg_out="+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=axisswap +order=2,1"
# WGS-84 (stored e2) to Pulkovo 1942: the parameter differences WGS - Pulkovo,
# rotations in the position-vector sense.
shift="+step +proj=cart +a=6378137 +es=0.006694381317 \
 +step +proj=helmert +x=-25 +y=141 +z=78.5 +rx=0 +ry=0.35 +rz=0.736 +s=0 +convention=position_vector \
 +step +inv +proj=cart +ellps=krass"
# Krasovsky to PZ-90 and PZ-90 back to WGS-84, coordinate-frame rotations.
family="+step +proj=cart +ellps=krass \
 +step +proj=helmert +x=25 +y=-141 +z=-80 +rx=0 +ry=-0.35 +rz=-0.66 +s=0 +convention=coordinate_frame \
 +step +inv +proj=helmert +x=1.08 +y=0.27 +z=0.9 +rx=0 +ry=0 +rz=0.166 +s=0.12 +convention=coordinate_frame \
 +step +inv +proj=cart +ellps=WGS84"

# run <pipeline> [-I] < "lat lon h" lines: prints the first three output columns.
run() {
  local pipe="$1"; shift
  # shellcheck disable=SC2086
  cct -d 10 "$@" +proj=pipeline $pipe | awk '{ printf "%s,%s,%s\n", $1, $2, $3 }'
}

# emit <kind> <a1> <a2> <a3> <a4> <inputs file> <outputs file>
emit() {
  paste -d, <(awk -v k="$1" -v a1="$2" -v a2="$3" -v a3="$4" -v a4="$5" \
                '{ printf "%s,%s,%s,%s,%s,%s,%s,%s\n", k, a1, a2, a3, a4, $1, $2, $3 }' "$6") \
            "$7" >>"$out"
}

echo "kind,a1,a2,a3,a4,in1,in2,in3,out1,out2,out3" >"$out"

# Gauss-Krüger chain: zones across the region, both hemispheres, from the
# central meridian to the zone edges; heights 0, 150, 600 m.
for zone in 4 7 10 13; do
  lon0=$((6 * zone - 3))
  x0=$((zone * 1000000 + 500000))
  awk -v l0="$lon0" 'BEGIN {
    split("-35 0.5 30 45.2 55.75 63 71 80", lat, " ")
    split("-2.97 -1.8 -0.6 0 0.9 2.2 2.97", dl, " ")
    split("0 150 600", h, " ")
    i = 0
    for (a = 1; a <= 8; a++) for (b = 1; b <= 7; b++) {
      printf "%s %.6f %s\n", lat[a], l0 + dl[b], h[(i++ % 3) + 1]
    }
  }' >"$tmp/in"
  pipe="$deg_in $shift +step +proj=tmerc +lat_0=0 +lon_0=$lon0 +k=1 +x_0=$x0 +y_0=0 +ellps=krass"
  run "$pipe" <"$tmp/in" >"$tmp/fwd"
  emit gk_fwd 0 "$zone" 0 0 "$tmp/in" "$tmp/fwd"
  tr , ' ' <"$tmp/fwd" | awk '{ printf "%.3f %.3f %.3f\n", $1, $2, $3 }' >"$tmp/inv_in"
  run "$pipe" -I <"$tmp/inv_in" >"$tmp/inv"
  emit gk_inv 0 "$zone" 0 0 "$tmp/inv_in" "$tmp/inv"
done

# Gauss-Krüger chain with the zone given: points beyond the zone's edge.
awk 'BEGIN {
  split("42 55.75 66", lat, " ")
  split("-4.5 -3.6 3.6 4.5", dl, " ")
  for (a = 1; a <= 3; a++) for (b = 1; b <= 4; b++) printf "%s %.6f 100\n", lat[a], 39 + dl[b]
}' >"$tmp/in"
pipe="$deg_in $shift +step +proj=tmerc +lat_0=0 +lon_0=39 +k=1 +x_0=7500000 +y_0=0 +ellps=krass"
run "$pipe" <"$tmp/in" >"$tmp/fwd"
emit gk_fwd 7 7 0 0 "$tmp/in" "$tmp/fwd"
tr , ' ' <"$tmp/fwd" | awk '{ printf "%.3f %.3f %.3f\n", $1, $2, $3 }' >"$tmp/inv_in"
run "$pipe" -I <"$tmp/inv_in" >"$tmp/inv"
emit gk_inv 7 7 0 0 "$tmp/inv_in" "$tmp/inv"

# The datum shift of the chain on its own, both ways.
awk 'BEGIN {
  split("-45 -10 0 12 38 51.5 55.75 60 69 77 86", lat, " ")
  split("-120 0 21 37.62 58 104 179", lon, " ")
  split("0 150 1000", h, " ")
  i = 0
  for (a = 1; a <= 11; a++) for (b = 1; b <= 7; b++) printf "%s %s %s\n", lat[a], lon[b], h[(i++ % 3) + 1]
}' >"$tmp/in"
run "$deg_in $shift $deg_out" <"$tmp/in" >"$tmp/fwd"
emit shift_fwd 0 0 0 0 "$tmp/in" "$tmp/fwd"
run "$deg_in $shift $deg_out" -I <"$tmp/in" >"$tmp/inv"
emit shift_inv 0 0 0 0 "$tmp/in" "$tmp/inv"

# Transverse Mercator on WGS-84, k0 0.9998: the default meridian 24 and a few
# numbered zones, both hemispheres, within 3 degrees of the meridian, then
# farther out.
tm_group() {  # <zone arg> <lon0> <dlon list>
  local zarg="$1" lon0="$2" dls="$3"
  awk -v l0="$lon0" -v dls="$dls" 'BEGIN {
    split("-60 -33.3 -5 0 0.25 21 44 56.95 64 72 80", lat, " ")
    n = split(dls, dl, " ")
    for (a = 1; a <= 11; a++) for (b = 1; b <= n; b++) printf "%s %.6f 0\n", lat[a], l0 + dl[b]
  }' >"$tmp/in"
  local pipe="$deg_in +step +proj=tmerc +lat_0=0 +lon_0=$lon0 +k=0.9998 +x_0=500000 +y_0=0 +ellps=WGS84"
  run "$pipe" <"$tmp/in" >"$tmp/fwd"
  emit tm_fwd "$zarg" "$lon0" 0 0 "$tmp/in" "$tmp/fwd"
  tr , ' ' <"$tmp/fwd" | awk '{ printf "%.3f %.3f 0\n", $1, $2 }' >"$tmp/inv_in"
  run "$pipe" -I <"$tmp/inv_in" >"$tmp/inv"
  emit tm_inv "$zarg" "$lon0" 0 0 "$tmp/inv_in" "$tmp/inv"
}
tm_group 0 24 "-3 -2.2 -1 0 0.5 1.7 3"
tm_group 35 27 "-3 -1.4 0 2.6 3"
tm_group 37 39 "-2.5 0 1.2 3"
tm_group 0 24 "5 8 13.62"

# The Datum family: Krasovsky to WGS-84 through PZ-90 and back; longitudes
# all round the globe.
awk 'BEGIN {
  split("-70 -23 0 17 48 55.75 64 81 89.5", lat, " ")
  split("-170 -95 -30 0 37.62 88 150", lon, " ")
  split("0 150 2000", h, " ")
  i = 0
  for (a = 1; a <= 9; a++) for (b = 1; b <= 7; b++) printf "%s %s %s\n", lat[a], lon[b], h[(i++ % 3) + 1]
}' >"$tmp/in"
run "$deg_in $family $deg_out" <"$tmp/in" >"$tmp/fwd"
emit datum_to 0 0 0 0 "$tmp/in" "$tmp/fwd"
run "$deg_in $family $deg_out" -I <"$tmp/in" >"$tmp/inv"
emit datum_from 0 0 0 0 "$tmp/in" "$tmp/inv"

# Gauss-Krüger of the state-standard series on Krasovsky (no datum shift).
for zone in 5 7 12; do
  lon0=$((6 * zone - 3))
  x0=$((zone * 1000000 + 500000))
  awk -v l0="$lon0" 'BEGIN {
    split("-40 0.2 35 50 55.75 62 70 78", lat, " ")
    split("-2.99 -1.5 0 0.8 2.4 2.99", dl, " ")
    for (a = 1; a <= 8; a++) for (b = 1; b <= 6; b++) printf "%s %.6f 0\n", lat[a], l0 + dl[b]
  }' >"$tmp/in"
  pipe="$deg_in +step +proj=tmerc +lat_0=0 +lon_0=$lon0 +k=1 +x_0=$x0 +y_0=0 +ellps=krass +step +proj=axisswap +order=2,1"
  run "$pipe" <"$tmp/in" >"$tmp/fwd"
  emit gost_fwd 0 "$zone" 0 0 "$tmp/in" "$tmp/fwd"
  tr , ' ' <"$tmp/fwd" | awk '{ printf "%.3f %.3f 0\n", $1, $2 }' >"$tmp/inv_in"
  run "$pipe" -I <"$tmp/inv_in" >"$tmp/inv"
  emit gost_inv 0 "$zone" 0 0 "$tmp/inv_in" "$tmp/inv"
done

# Lambert conformal conic, two parallels, no false origin.
lcc_group() {  # <ellipsoid tag> <proj ellipsoid> <phi1> <phi2> <phi0> <lambda0> <lat list> <dlon list>
  local tag="$1" ell="$2" p1="$3" p2="$4" p0="$5" l0="$6" lats="$7" dls="$8"
  awk -v l0="$l0" -v lats="$lats" -v dls="$dls" 'BEGIN {
    n = split(lats, lat, " "); m = split(dls, dl, " ")
    for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) printf "%s %.6f 0\n", lat[a], l0 + dl[b]
  }' >"$tmp/in"
  local pipe="$deg_in +step +proj=lcc +lat_1=$p1 +lat_2=$p2 +lat_0=$p0 +lon_0=$l0 +x_0=0 +y_0=0 $ell"
  run "$pipe" <"$tmp/in" >"$tmp/fwd"
  awk -v l0="$l0" '{ printf "%s %s %s\n", $1, $2, l0 }' "$tmp/in" >"$tmp/fwd_in"
  emit lcc_fwd "$tag" "$p1" "$p2" "$p0" "$tmp/fwd_in" "$tmp/fwd"
  tr , ' ' <"$tmp/fwd" | awk '{ printf "%.3f %.3f 0\n", $1, $2 }' >"$tmp/inv_in"
  run "$pipe" -I <"$tmp/inv_in" >"$tmp/inv"
  awk -v l0="$l0" '{ printf "%s %s %s\n", $1, $2, l0 }' "$tmp/inv_in" >"$tmp/inv_in3"
  emit lcc_inv "$tag" "$p1" "$p2" "$p0" "$tmp/inv_in3" "$tmp/inv"
}
lcc_group c "+a=6378206.4 +rf=294.98" 33 45 23 -96 "20 28 35 41 50" "-21 -8 0 5 17"
lcc_group k "+ellps=krass" 52 64 58 40 "44 52 58 63 70" "-15 -4 0 6 20"
lcc_group w "+ellps=WGS84" 60 60 55 30 "48 55 60 67" "-10 0 12"
lcc_group w "+ellps=WGS84" -30 -45 -38 145 "-20 -32 -38 -44 -52" "-12 0 9"

echo "wrote $(($(wc -l <"$out") - 1)) rows to $out"
