# The Windows build starts, both views show a picture within 60 s, and releasing
# Escape in the main window ends it with status 0. Its start picture matches the
# stand-in's, view by view, in the same data folder with the same view size: within a
# mean absolute difference of 1 % in every channel and no 8 x 8 block off by more
# than a quarter of the range. Nothing moves before a key is pressed, so the pictures
# do not depend on either build's pace.
. "$(dirname "$0")/wine.sh"

e2e_start_display
e2e_read_view_size

e2e_prepare_folder
wine_start_game
e2e_wait_window 60
wine_wait_pictures 60
wine_end_with_escape

# The stand-in's views, as they show in its main window.
e2e_prepare_folder
wine_start_standin
e2e_wait_window 60
wine_standin_pictures 60
wine_end_with_escape

for view in top bottom; do
    wine_cut_like "$E2E_TMP/$view.ppm" "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/wine.$view.ppm"
    figures=$(wine_compare "$E2E_TMP/wine.$view.ppm" "$E2E_TMP/standin.$view.ppm")
    status=$?
    e2e_log "$view view against the stand-in: $figures"
    [ "$status" -eq 0 ] || e2e_fail "the $view view differs from the stand-in's"
done
e2e_log "ok"
