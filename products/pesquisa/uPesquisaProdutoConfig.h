/*
 * Names the settings keys for the product search's additional-reference default, photo loading
 * time and hiding of zero stock.
 */
#pragma once

// Station settings of the product search.
inline constexpr const char* kChavePesquisarRefAdic = "Miscelaneas.PesquisarRefAdicDefault";
inline constexpr const char* kChaveTempoFotos = "Miscelaneas.TempoCarregamentoFotosPesquisaProdutos";
inline constexpr const char* kChaveOcultarEstoqueZero = "Miscelaneas.OcultarEstoqueZero";
