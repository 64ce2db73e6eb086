#!/bin/sh
# expand.sh UNMUNCH DIC AFF OUT: every form that hunspell's unmunch derives from a dictionary, one a line.
# unmunch writes an entry whose suffix takes a suffix of its own as "stem/FLAGS|" (adoración/S); a second
# pass over those entries expands them too (adoraciones). Elided forms (dall'anno) are no words of a
# board and are dropped on the way: they are most of what Italian expands to.
set -eu
unmunch=$1 dic=$2 aff=$3 out=$4
"$unmunch" "$dic" "$aff" 2>/dev/null | grep -v "'" > "$out.tmp"
grep '/' "$out.tmp" | sed 's/|.*//' > "$out.rest" || true
{ wc -l < "$out.rest"; cat "$out.rest"; } > "$out.rest.dic"
"$unmunch" "$out.rest.dic" "$aff" 2>/dev/null | grep -v "'" >> "$out.tmp" || true
rm -f "$out.rest" "$out.rest.dic"
mv "$out.tmp" "$out"
