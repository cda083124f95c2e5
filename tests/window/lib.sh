# Shell helpers for driving build/glimro in a real X window: a private Xvfb display, the
# program with a held-open pipe as its standard input, polling waits, screenshots of the
# window compared with the program's own snapshots by the window's scaling rules. Sourced
# by scripts/test.d/window and by docs/make.sh.

# Waits until a command succeeds, polling every 50 ms, for at most $1 seconds.
wait_until() {
  local limit=$1 tries
  shift
  tries=$((limit * 20))
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

# Starts Xvfb on a display number it picks itself (the first free one), at the screen size
# $1 (e.g. 640x480), without a window manager. Sets XVFB_PID and exports DISPLAY.
start_xvfb() {
  local size=$1 numfile=$WORK/display.$RANDOM
  : >"$numfile"
  Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp -noreset 9>"$numfile" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  if ! wait_until 10 grep -q '^[0-9]' "$numfile"; then
    echo "Xvfb did not start:" >&2
    cat "$WORK/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$numfile")"
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# Starts the program in the background: $1 the folder it runs in (mapped as drive C), the
# rest its parameters; GLIMRO_VIDEO, GLIMRO_DISPLAY, GLIMRO_SCALE and GLIMRO_SNAPSHOTS come
# from the caller's environment. Its standard input is a fifo held open on descriptor 8, so
# that it never sees the end of input and answers can be written later with answer(); its
# output goes to $WORK/out. Sets GLIMRO_PID.
start_glimro() {
  local dir=$1
  shift
  rm -f "$WORK/in" "$WORK/out" "$WORK/rc"
  mkfifo "$WORK/in"
  exec 8<>"$WORK/in"
  (cd "$dir" && GLIMRO_DRIVES="C=$dir" exec "$GLIMRO" "$@" <"$WORK/in" >"$WORK/out" 2>&1) &
  GLIMRO_PID=$!
}

answer() {
  printf '%s' "$1" >&8
}

# Waits for the program to end, for at most $1 seconds; sets GLIMRO_RC.
wait_glimro() {
  local limit=$1
  if ! wait_until "$limit" not_running "$GLIMRO_PID"; then
    echo "glimro did not end within $limit s" >&2
    return 1
  fi
  GLIMRO_RC=0
  wait "$GLIMRO_PID" || GLIMRO_RC=$?
  GLIMRO_PID=
}

not_running() {
  ! kill -0 "$1" 2>/dev/null
}

stop_glimro() {
  if [ -n "${GLIMRO_PID:-}" ]; then
    kill "$GLIMRO_PID" 2>/dev/null || true
    wait "$GLIMRO_PID" 2>/dev/null || true
    GLIMRO_PID=
  fi
  exec 8>&-
}

# The program's window (its title starts with GLIMRO), waited for at most 10 s. SDL may
# replace the first X window it maps with another as the renderer starts, so a window
# counts once it is still the one found 200 ms later.
find_window() {
  local win again
  for _ in $(seq 20); do
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^GLIMRO' | tail -n1)
    sleep 0.2
    again=$(xdotool search --onlyvisible --name '^GLIMRO' 2>/dev/null | tail -n1)
    if [ -n "$win" ] && [ "$win" = "$again" ]; then
      echo "$win"
      return 0
    fi
  done
  return 1
}

# Focuses the window, then types the keys given (xdotool key names) through XTEST.
press() {
  local win=$1
  shift
  timeout 5 xdotool windowfocus --sync "$win" || return 1
  xdotool key --delay 30 "$@"
}

# Prints the window's size as WxH.
window_size() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: *//p'
}

# The picture area of a window of $1 x $2 for a base of $3 x $4 by the scaling rule $5,
# printed as "X Y W H": integer takes k times the base when k >= 1, and otherwise, as fit
# and sharp always do, the largest 4:3 area; centred.
picture_area() {
  perl -e '
    my ($ww, $wh, $bw, $bh, $rule) = @ARGV;
    my $k = int($ww / $bw) < int($wh / $bh) ? int($ww / $bw) : int($wh / $bh);
    $k = 0 if $rule ne "integer";
    my ($W, $H);
    if ($k >= 1) { ($W, $H) = ($k * $bw, $k * $bh); }
    else { $W = $ww < int($wh * 4 / 3) ? $ww : int($wh * 4 / 3); $H = int($W * 3 / 4); }
    printf "%d %d %d %d\n", int(($ww - $W) / 2), int(($wh - $H) / 2), $W, $H;' "$@"
}

# Writes the snapshot $1 as the window of size $3 x $4 shows it by the nearest-pixel rule
# $5 (integer, the default, or fit), to $2: the picture area, black bars around it, and
# output pixel (X, Y) of an area W x H showing screen pixel
# (floor(X * w / W), floor(Y * h / H)).
window_view() {
  local snap=$1 out=$2 ww=$3 wh=$4 rule=${5:-integer} w h bw=640 bh=480 ox oy W H
  read -r w h < <(identify -format '%w %h\n' "$snap")
  [ "$w" -eq 720 ] && { bw=720; bh=540; }
  read -r ox oy W H < <(picture_area "$ww" "$wh" "$bw" "$bh" "$rule")
  convert "$snap" -depth 8 rgb:- | perl -e '
    my ($w, $h, $ww, $wh, $ox, $oy, $W, $H) = @ARGV;
    local $/; my $src = <STDIN>;
    my $black = "\0\0\0";
    my $out = "";
    for my $y (0 .. $wh - 1) {
      my $Y = $y - $oy;
      if ($Y < 0 || $Y >= $H) { $out .= $black x $ww; next; }
      my $sy = int($Y * $h / $H);
      $out .= $black x $ox;
      for my $X (0 .. $W - 1) { $out .= substr($src, 3 * ($sy * $w + int($X * $w / $W)), 3); }
      $out .= $black x ($ww - $ox - $W);
    }
    print $out;' "$w" "$h" "$ww" "$wh" "$ox" "$oy" "$W" "$H" |
    convert -size "${ww}x${wh}" -depth 8 rgb:- "$out"
}

# Compares a screenshot $1 of a window with the snapshot $2 by the sharp rule; prints the
# number of pixels that do not match. Every bar pixel must be black; inside the picture
# area every third pixel of every third row is checked against the average of the screen
# pixels under its footprint (to within 2 in each channel), and must be exactly a screen
# pixel's colour where its footprint lies inside that pixel.
sharp_mismatches() {
  local shot=$1 snap=$2 w h ww wh bw=640 bh=480 ox oy W H
  read -r w h < <(identify -format '%w %h\n' "$snap")
  read -r ww wh < <(identify -format '%w %h\n' "$shot")
  [ "$w" -eq 720 ] && { bw=720; bh=540; }
  read -r ox oy W H < <(picture_area "$ww" "$wh" "$bw" "$bh" sharp)
  convert "$snap" -depth 8 rgb:"$WORK/snap.rgb"
  convert "$shot" -depth 8 rgb:"$WORK/shot.rgb"
  perl -e '
    my ($w, $h, $ww, $wh, $ox, $oy, $W, $H, $snapf, $shotf) = @ARGV;
    local $/;
    open my $f, "<", $snapf or die; binmode $f; my $src = <$f>;
    open $f, "<", $shotf or die; binmode $f; my $got = <$f>;
    my $bad = 0;
    for my $y (0 .. $wh - 1) {  # the bars
      for my $x (0 .. $ww - 1) {
        next if $x >= $ox && $x < $ox + $W && $y >= $oy && $y < $oy + $H;
        $bad++ if substr($got, 3 * ($y * $ww + $x), 3) ne "\0\0\0";
      }
    }
    # The footprint [i, i + 1) * n / N: the pixel it starts on and its share on the next.
    sub share { my ($i, $n, $N) = @_;
      my ($a, $b) = ($i * $n / $N, ($i + 1) * $n / $N); my $p = int($a);
      return ($p, $b > $p + 1 ? ($b - $p - 1) / ($b - $a) : 0); }
    for (my $Y = 0; $Y < $H; $Y += 3) {
      my ($py, $sy) = share($Y, $h, $H);
      for (my $X = 0; $X < $W; $X += 3) {
        my ($px, $sx) = share($X, $w, $W);
        my @shown = unpack "C3", substr($got, 3 * (($Y + $oy) * $ww + $X + $ox), 3);
        my @c = map { my ($dx, $dy) = @$_;
          ($sx == 0 && $dx) || ($sy == 0 && $dy) ? [0, 0, 0]
            : [unpack "C3", substr($src, 3 * (($py + $dy) * $w + $px + $dx), 3)] }
          ([0, 0], [1, 0], [0, 1], [1, 1]);
        for my $k (0 .. 2) {
          my $want = (1 - $sy) * ((1 - $sx) * $c[0][$k] + $sx * $c[1][$k])
                   + $sy * ((1 - $sx) * $c[2][$k] + $sx * $c[3][$k]);
          my $off = abs($shown[$k] - $want);
          if (($sx == 0 && $sy == 0) ? $off != 0 : $off > 2) { $bad++; last; }
        }
      }
    }
    print "$bad\n";' "$w" "$h" "$ww" "$wh" "$ox" "$oy" "$W" "$H" "$WORK/snap.rgb" "$WORK/shot.rgb"
}

# Writes to $1 the 640 x 400 text screen showing the lines given after $2 and $3 (one a
# row from the top, printable ASCII), light grey on black in the VGA 8 x 16 console font
# read from the console-setup package, with the cursor (rows 13 and 14 of its cell) at
# row $2, column $3 (none when $2 is -1).
text_screen_view() {
  local out=$1 row=$2 col=$3
  shift 3
  zcat /usr/share/consolefonts/Uni2-VGA16.psf.gz | perl -e '
    my ($row, $col, @lines) = @ARGV;
    local $/; my $f = <STDIN>;
    my ($mode, $h) = unpack "x2 C C", $f;
    my $n = $mode & 1 ? 512 : 256;
    my %glyph;  # character -> glyph index, from the Unicode table of the font
    my ($p, $i, $seq) = (4 + $n * $h, 0, 0);
    while ($p + 1 < length($f) && $i < $n) {
      my $u = unpack "v", substr($f, $p, 2); $p += 2;
      if ($u == 0xFFFF) { $i++; $seq = 0; next; }
      if ($u == 0xFFFE) { $seq = 1; next; }
      $glyph{$u} //= $i unless $seq;
    }
    my ($on, $off) = ("\xAA\xAA\xAA", "\0\0\0");
    my $img = "";
    for my $r (0 .. 24) {
      my $text = $r < @lines ? $lines[$r] : "";
      for my $y (0 .. 15) {
        for my $c (0 .. 79) {
          my $ch = $c < length($text) ? ord(substr($text, $c, 1)) : 32;
          my $bits = ord(substr($f, 4 + $glyph{$ch} * $h + $y, 1));
          $bits = 0xFF if $r == $row && $c == $col && ($y == 13 || $y == 14);
          $img .= ($bits << $_) & 0x80 ? $on : $off for 0 .. 7;
        }
      }
    }
    print $img;' -- "$row" "$col" "$@" | convert -size 640x400 -depth 8 rgb:- "$out"
}

# Screenshots the window until it shows the text screen of text_screen_view (arguments
# $2 on) by the integer rule, the cursor in either phase of its blink, for at most 3 s.
window_shows_text() {
  local win=$1 size ww wh diff=
  shift
  size=$(window_size "$win")
  ww=${size%x*}
  wh=${size#*x}
  text_screen_view "$WORK/text-on.png" "$@"
  text_screen_view "$WORK/text-off.png" -1 0 "${@:3}"
  window_view "$WORK/text-on.png" "$WORK/expected-on.png" "$ww" "$wh"
  window_view "$WORK/text-off.png" "$WORK/expected-off.png" "$ww" "$wh"
  for _ in $(seq 30); do
    import -window "$win" "$WORK/shot.png"
    for phase in on off; do
      diff=$(differing_pixels "$WORK/shot.png" "$WORK/expected-$phase.png")
      [ "$diff" = 0 ] && return 0
    done
    sleep 0.1
  done
  cp "$WORK/shot.png" "$WORK/mismatch-shot.png"
  cp "$WORK/expected-on.png" "$WORK/mismatch-expected.png"
  echo "window ${size} differs from the text screen in $diff pixels" >&2
  return 1
}

# Number of pixels that differ between two images of the same size.
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Screenshots the window until it shows the snapshot $2 by the scaling rule $3 (integer,
# the default, fit or sharp), for at most 3 s (the X server may still be finishing the
# last present); reports the pixels that differ when it never does.
window_shows() {
  local win=$1 snap=$2 rule=${3:-integer} size ww wh diff=
  size=$(window_size "$win")
  ww=${size%x*}
  wh=${size#*x}
  [ "$rule" = sharp ] || window_view "$snap" "$WORK/expected.png" "$ww" "$wh" "$rule"
  for _ in $(seq 30); do
    import -window "$win" "$WORK/shot.png"
    if [ "$rule" = sharp ]; then
      diff=$(sharp_mismatches "$WORK/shot.png" "$snap")
    else
      diff=$(differing_pixels "$WORK/shot.png" "$WORK/expected.png")
    fi
    [ "$diff" = 0 ] && return 0
    sleep 0.1
  done
  cp "$WORK/shot.png" "$WORK/mismatch-shot.png"
  [ "$rule" = sharp ] || cp "$WORK/expected.png" "$WORK/mismatch-expected.png"
  echo "window ${size} differs from $(basename "$snap") by the $rule rule in $diff pixels" >&2
  return 1
}
