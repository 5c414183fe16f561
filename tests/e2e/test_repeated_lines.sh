# A mesh whose many material references name a texture that is not there: the
# game runs, each device's refusal of the texture is said once, and when the
# game closes one last line sums up the repeats.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_prepare_folder
references=20000
{
    printf 'xof 0303txt 0032\nMaterial m{1;1;1;1;;0;0;0;0;;0;0;0;;TextureFilename{"no-such-texture.bmp";}}\n'
    printf 'Mesh{3;0;0;0;,1;0;0;,1;1;0;;1;3;0,1,2;;MeshMaterialList{%d;1;0;;' "$references"
    for i in $(seq "$references"); do printf '{m}'; done
    printf '}}\n'
} >"$E2E_RUN/module.x"
e2e_start_game
e2e_wait_window 120
e2e_close_window
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
said=$(grep -c -F "no-such-texture.bmp" "$E2E_TMP/game.stderr")
[ "$said" -eq 1 ] || e2e_fail "the texture's refusal said $said times"
last=$(tail -1 "$E2E_TMP/game.stderr")
[ "$last" = "(the lines above came $((2 * references - 1)) more times)" ] || e2e_fail "last line: $last"
e2e_log "ok: $(head -1 "$E2E_TMP/game.stderr")"
