/* The FreeType modules the browser build registers: the game draws one TrueType font,
   anti-aliased (smooth) or not (raster), hinted by the font or by the auto-hinter. The
   drivers of the other font formats stay out of the page's program. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)
